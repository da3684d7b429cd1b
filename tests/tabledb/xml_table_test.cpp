/*
 * Checks how a table takes its fields and rows from an XML document and writes them back.
 * ImportXml builds the fields from the metadata element and then reads the rows; its second
 * argument asks for a signature check and its third lets it consume the document while reading. A
 * refused import returns false, and the fixture clears the queued messages after each test.
 */
#include "tabledb/xml_table.h"

#include <gmock/gmock.h>

#include "core/dates.h"
#include "core/digest.h"
#include "core/error_queue.h"
#include "core/settings.h"
#include "core/sml.h"
#include "support/temporary_site.h"

namespace {

// Uses EXPECT_TRUE because the ASSERT macros return without a value, which does not compile in a
// function that returns one. After a parse failure the test therefore goes on with whatever was
// read.
SMLnode Document(std::string_view xml) {
  SMLnode document;
  EXPECT_TRUE(document.ParseString(xml));
  return document;
}

// The values are chosen as edge cases: a leading zero, blanks around a text, a date in an INTEGER
// field, and an unknown leaf placed before a price.
constexpr std::string_view kTwoRows =
    "<doc><metadata><code>INTEGER</code><name>STRING(10)</name><price>FLOAT</price>"
    "<day>INTEGER</day></metadata>"
    "<rowset><row><code>010</code><name> Tea </name><price>1.5</price><day>2013-07-01</day></row>"
    "<row><code>2</code><name>Coffee</name><nope>x</nope><price>9</price></row></rowset></doc>";

class XmlTable : public testing::Test {
 protected:
  void TearDown() override { DiscardQueuedMessages(); }
  TemporarySite site;
};

TEST_F(XmlTable, ReadsTypesAndValuesAsPartnersWriteThem) {
  SMLnode document = Document(kTwoRows);
  tabela table;
  ASSERT_TRUE(table.ImportXml(document, false, false));
  ASSERT_EQ(table.field_count(), 4);
  EXPECT_EQ(table.GetFieldDef(1).spec.width, 10);
  ASSERT_EQ(table.size(), 2);
  // Octal as partners' readers take it, and an ISO date in a number field is that day.
  const RowView first = table.GetRowAt(0);
  EXPECT_EQ(first.Int(0), 8);
  // The blanks around the text are trimmed.
  EXPECT_EQ(first.Text(1), "Tea");
  EXPECT_EQ(first.Double(2), 1.5);
  EXPECT_EQ(first.Int(3), DateToDayNumber({2013, 7, 1}));
  // A leaf that names no field ends the row: the price after it is not read.
  EXPECT_EQ(table.GetRowAt(1).Double(2), 0);
  EXPECT_EQ(document.ChildCount(), 2);  // Not consumed.
}

// In the first case the second child is a row, so rows are read. In the second a signature between
// the rows is skipped and both count. In the third "other" stands second, so the later row is
// ignored.
TEST_F(XmlTable, RowsWithoutRowsetAreReadOnlyFromElementsNamedRow) {
  const struct {
    std::string_view xml;
    int rows;
  } cases[] = {
      // The second child decides, and consuming removes "metadata" only after that.
      {"<d><metadata><a>INTEGER</a></metadata><row><a>1</a></row></d>", 1},
      {"<d><metadata><a>INTEGER</a></metadata><row><a>1</a></row><signature><hash>0</hash>"
       "</signature><row><a>2</a></row></d>",
       2},
      {"<d><metadata><a>INTEGER</a></metadata><other/><row><a>1</a></row></d>", 0},
  };
  for (const auto& c : cases) {
    // Both modes must give the same count. Removing "metadata" too early would leave the first
    // case with no second child to decide by.
    for (const bool consume : {false, true}) {
      // Parsed anew for each pass, since consuming changes the document.
      SMLnode document = Document(c.xml);
      tabela table;
      ASSERT_TRUE(table.ImportXml(document, false, consume)) << c.xml;
      EXPECT_EQ(table.size(), c.rows) << c.xml << (consume ? " consumed" : "");
    }
  }
}

TEST_F(XmlTable, AWidthlessTextAndAnUnknownTypeAreHandled) {
  SMLnode texts = Document("<d><metadata><a>STRING</a><b>STRING(0)</b></metadata></d>");
  tabela table;
  ASSERT_TRUE(table.ImportXml(texts, false, false));
  // A missing width and a width of 0 both become 64.
  EXPECT_EQ(table.GetFieldDef(0).spec.width, 64);
  EXPECT_EQ(table.GetFieldDef(1).spec.width, 64);
  SMLnode unknown = Document("<d><metadata><a>BLOB</a></metadata></d>");
  // One unknown type fails the whole import, and so does a document without metadata.
  EXPECT_FALSE(table.ImportXml(unknown, false, false));
  SMLnode none = Document("<d><rowset/></d>");
  EXPECT_FALSE(table.ImportXml(none, false, false));
}

TEST_F(XmlTable, WritesWhatItReads) {
  SMLnode document = Document(kTwoRows);
  tabela table;
  ASSERT_TRUE(table.ImportXml(document, false, true));
  SMLnode written("prods");
  table.ExportXml(written);
  EXPECT_EQ(written.name(), "prods");
  EXPECT_EQ(written.GetText("metadata.name"), "STRING(10)");
  EXPECT_EQ(written.GetText("metadata.price"), "FLOAT");
  EXPECT_EQ(written.GetText("metadata.code"), "INTEGER");
  // Importing the export into a fresh table shows that the written document is complete enough to
  // be read back.
  tabela again;
  ASSERT_TRUE(again.ImportXml(written, false, false));
  ASSERT_EQ(again.size(), 2);
  EXPECT_EQ(again.GetRowAt(0).Text(1), "Tea");
}

// Builds a document whose hash is computed in two steps: the MD5 of phrase, partner and validity
// joined by "~", then the MD5 of that hex text followed by the cell values run together. A row
// with a = 1 and b = x gives "1x". The values are passed apart from the rows so that a test can
// make the two disagree.
std::string Signed(std::string_view rows_xml, std::string_view values, std::string_view phrase) {
  const std::string key = Md5Hex(std::string(phrase) + "~P1~2030");
  const std::string hash = Md5Hex(key + std::string(values));
  return "<d><signature><partnerid>P1</partnerid><validthru>2030</validthru><hash>" + hash +
         "</hash></signature><metadata><a>INTEGER</a><b>STRING(5)</b></metadata>" +
         std::string(rows_xml) + "</d>";
}

TEST_F(XmlTable, ASignedDocumentIsTakenOnlyWithTheRightHashEvenWithoutRows) {
  const std::string phrase = "0123456789012345678901234567890123";
  const std::string rows = "<rowset><row><a>1</a><b>x</b></row></rowset>";
  tabela table;
  // Correctly signed despite its name; it is refused only because the phrase is set further down.
  SMLnode unsigned_document = Document(Signed(rows, "1x", phrase));
  // No phrase configured: nothing signed is accepted.
  EXPECT_FALSE(table.ImportXml(unsigned_document, true, false));

  ProgramSettings.SetString(kPartnerSigningPhraseKey, phrase);
  SMLnode good = Document(Signed(rows, "1x", phrase));
  ASSERT_TRUE(table.ImportXml(good, true, true));
  EXPECT_EQ(table.size(), 1);

  // The hash covers "1x" but the row now reads "2x". The refusal also leaves the table empty,
  // without the row that the good document brought.
  SMLnode edited = Document(Signed("<rowset><row><a>2</a><b>x</b></row></rowset>", "1x", phrase));
  EXPECT_FALSE(table.ImportXml(edited, true, false));
  EXPECT_TRUE(table.empty());
  // A forged signature over no rows would otherwise empty a table on replacement.
  SMLnode forged = Document(Signed("", "1x", phrase));
  EXPECT_FALSE(table.ImportXml(forged, true, false));
  // Having no rows is no reason to refuse: here the hash was made over no values, so it matches.
  SMLnode empty = Document(Signed("", "", phrase));
  EXPECT_TRUE(table.ImportXml(empty, true, false));
}

}  // namespace
