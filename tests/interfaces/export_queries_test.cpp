#include "interfaces/export_queries.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/sml.h"
#include "interfaces/xml_import_file.h"
#include "shop/business_day.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"

namespace {

class ExportQueriesTest : public testing::Test {
 protected:
  ExportQueriesTest() {
    EXPECT_TRUE(RegisterTableDictionary());
    gtrldata.Clear();
    EXPECT_TRUE(gtrldata.Insert({.data = DateToDayNumber({2024, 3, 15})}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 101, .name = "Coffee"}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 102, .name = "Tea"}));
  }
  ~ExportQueriesTest() override { DiscardQueuedMessages(); }
  TemporarySite site;
};

TEST_F(ExportQueriesTest, EachQueryBecomesATableDocumentOfTheDaysFile) {
  for (const int compress : {0, 1}) {
    site.Write("files/data/export.cfg",
               "<export><config><compress>" + std::to_string(compress) +
                   "</compress></config><products><name>prods</name>"
                   "<query>Select(product,code,name)</query></products>"
                   "<broken><name>bad</name><query>Select(nothing,at)</query></broken></export>");
    ExportQueries();
    ASSERT_EQ(ExportQueriesPath(), "files\\export\\q2403150.002");
    const std::string written = site.Read("files/export/q2403150.002");
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(static_cast<unsigned char>(written[0]) == 0x1f, compress == 1);
    SMLnode dataset;
    ASSERT_TRUE(dataset.LoadFile("files\\export\\q2403150.002"));
    EXPECT_EQ(dataset.GetText("prods.metadata.code"), "INTEGER");
    EXPECT_EQ(dataset.GetText("prods.metadata.name"), "STRING(40)");
    const SMLnode* rowset = dataset.Find("prods.rowset");
    ASSERT_NE(rowset, nullptr);
    EXPECT_EQ(rowset->ChildCount(), 2);
    EXPECT_EQ(dataset.Find("bad"), nullptr);
  }
}

TEST_F(ExportQueriesTest, AnUnreadableImportFileIsKeptAside) {
  site.Write("files/import/packet.xml", "<packet><metadata>");
  EXPECT_EQ(ImportXmlFile("files\\import\\packet.xml"), 0);
  EXPECT_FALSE(site.Has("files/import/packet.xml"));
  EXPECT_EQ(site.Read("files/import/packet.xml.bad"), "<packet><metadata>");
}

}  // namespace
