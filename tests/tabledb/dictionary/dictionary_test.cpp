/*
 * Checks the table definitions against what depends on them: the stored line layout, the sizes of
 * rows in messages, lookup by name, links from one table to another, and archive file names. The
 * tests work on the shared table objects inside a temporary site. Some write a row and read the
 * file or reopen the table, while others only inspect the schema or the TableInfo. A changed field
 * width, alias or archive letter therefore shows up here.
 */
#include "tabledb/dictionary/dictionary.h"

#include <gmock/gmock.h>

#include <set>

#include "core/text.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/message_row.h"
#include "tabledb/open_tables.h"

namespace {

using testing::UnorderedElementsAreArray;

class Dictionary : public testing::Test {
 protected:
  TemporarySite site;
};

TEST_F(Dictionary, AParameterRowIsOneLineOfFixedColumns) {
  ASSERT_TRUE(RegisterTableDictionary());
  ParamRow rate;
  rate.param_type = "TIVA";
  rate.code = "1";
  rate.description = "Normal";
  rate.param_value = 23;
  ASSERT_TRUE(gtrltprm.Insert(rate));
  ASSERT_TRUE(gtrltprm.Save());

  const std::string file = site.Read("files/data/gtrltprm.000");
  // The columns fill 78 characters and the line end takes two more. A change to any field width
  // moves the offsets checked below and makes existing files unreadable by the new layout.
  ASSERT_EQ(file.size(), 80u);
  EXPECT_EQ(file.substr(78), "\r\n");
  EXPECT_EQ(file.substr(0, 4), "TIVA");
  // The amount is right-aligned in ten columns with two decimals, so 23 gets five blanks in front.
  EXPECT_EQ(file.substr(34, 10), "     23.00");
}

// The option words and the payment method outgrow the digits that their fields were given.
TEST_F(Dictionary, AnAreaKeepsEveryOptionAndAnyPaymentMethod) {
  ASSERT_TRUE(RegisterTableDictionary());
  AreaRow area{.code = 3, .description = "Terrace"};
  // All 30 low bits are set, which makes 1073741823, a number of ten digits. The second word,
  // 0x7F, is 127 and needs three. Saving and reopening must not cut either of them.
  area.mloc_autf = Flags<AreaOption>::FromBits(0x3FFFFFFF);
  area.mloc_aut2 = Flags<AreaOption2>::FromBits(0x7F);
  area.payment_type = 99;
  ASSERT_TRUE(gtrltloc.Insert(area));
  ASSERT_TRUE(gtrltloc.Save());

  ASSERT_TRUE(gtrltloc.Open());
  EXPECT_EQ(gtrltloc.FindByKey(3), area);
  EXPECT_TRUE(gtrltloc.RowOrEmpty(3).mloc_autf.Has(AreaOption::kAskNewTableAfterRequest));
}

// Other terminals and the server's counters read these rows from messages byte for byte.
TEST_F(Dictionary, DocumentRowsHaveTheSizesThatMessagesCarry) {
  // A new or wider field in one of these tables changes its size here, and with it the offset of
  // whatever follows the row in a message.
  EXPECT_EQ(MessageRowSize(*fdocheader.schema()), 88u);
  EXPECT_EQ(MessageRowSize(*fdocdetail.schema()), 120u);
  EXPECT_EQ(MessageRowSize(*doccounter.schema()), 224u);
  EXPECT_EQ(MessageRowSize(*fdochash.schema()), 312u);
}

TEST_F(Dictionary, TablesAreFoundByTheirNamesAndAliases) {
  const std::vector<std::pair<std::string, const tabela*>> names = {
      {"product", &gtrlmart},
      {"family", &gtrlmfam},
      {"client", &gtrlmcli},
      {"files.data.client", &gtrlmcli},
      {"employee", &gtrlmemp},
      {"param", &gtrltprm},
      {"files.data.param", &gtrltprm},
      {"property", &gtrlsc01},
      {"config.gtrlsc01", &gtrlsc01},
      {"local", &gtrltloc},
      {"localsetting", &localsetting},
      {"tablename", &gtrltali},
      {"autoproduct", &gtrltaut},
      {"exclusion", &gtrlexcl},
      {"daily", &gtrldiar},
      {"reservation", &gtrlrsv},
      {"temporder", &gtrldlvr},
      {"files.data.temporder", &gtrldlvr},
      {"remoteclient", &gtrltrct},
      {"files.data.remoteclient", &gtrltrct},
      {"Product", &gtrlmart},
      {"FDOCHEADER", &fdocheader},
      {"files.data.fdocheader", &fdocheader},
      {"explodedproductpart", &explodedproductpart},
  };
  // The list mixes short names, full dotted names and object names in different letter case. They
  // must all lead to the very same object, hence the comparison of addresses.
  for (const auto& [name, table] : names) EXPECT_EQ(FindOpenTable(name), table) << name;
  EXPECT_EQ(FindOpenTable("nosuchtable"), nullptr);
}

TEST_F(Dictionary, CodesOfTheParameterTableAreFoundUnderTheirType) {
  // Two types share code "2", so a lookup by code alone could return the wrong row. Zone codes
  // occur both padded to three characters, "  7", and bare, "8", and a client's zone number must
  // find either form.
  for (const ParamRow& row : {ParamRow{"GDSC", "2", "Staff"}, ParamRow{"QCLI", "2", "Gold"},
                              ParamRow{"ZONA", "  7", "Centre"}, ParamRow{"ZONA", "8", "North"}}) {
    ASSERT_TRUE(gtrltprm.Insert(row));
  }
  ClientRow client{.code = 1, .discount_group = 2, .quality = 3, .zone = 7};
  const auto description = [&](std::string_view field) {
    const auto found = gtrlmcli.FindForeignRow(ToRecord(client), field);
    // "(none)" stands for two cases: a field whose code has no row, as quality 3 when only "2"
    // exists under QCLI, and a field that refers to no table, as the client's name.
    return found ? found->view().Text("description") : "(none)";
  };
  EXPECT_EQ(description("discount_group"), "Staff");
  EXPECT_EQ(description("quality"), "(none)");
  EXPECT_EQ(description("zone"), "Centre");
  client.zone = 8;
  EXPECT_EQ(description("zone"), "North");
  EXPECT_EQ(description("name"), "(none)");
}

// Each name, alias and archive letter leads to one table only.
TEST_F(Dictionary, NamesAndArchiveLettersAreNeverShared) {
  std::set<std::string> names;
  std::string letters;
  for (const tabela* table : DictionaryTables()) {
    const TableInfo& info = table->info();
    std::vector<std::string> own = info.aliases;
    own.push_back(info.object);
    if (!info.name.empty()) {
      own.push_back(info.name);
      // The part after the last dot is a name of its own: "files.data.client" also answers to
      // "client". Without a dot, rfind gives npos, and npos + 1 wraps to 0, so the whole name is
      // taken.
      own.push_back(info.name.substr(info.name.rfind('.') + 1));
    }
    // One table may repeat a name among its alias, object and short name. Those repeats are folded
    // together first, so a failed insert into names means that another table already has the name.
    std::set<std::string> distinct;
    for (const std::string& name : own) distinct.insert(ToLower(name));
    for (const std::string& name : distinct) EXPECT_TRUE(names.insert(name).second) << name;
    // Zero marks a table that is not archived by day.
    if (info.archive_letter != 0) letters += info.archive_letter;
  }
  // The match ignores order but counts repeats, so a letter used twice fails, as does a new or
  // dropped one. An added archive table needs its letter listed here.
  EXPECT_THAT(letters, UnorderedElementsAreArray(std::string("chdrxsbgwjplkvmo")));
}

TEST_F(Dictionary, ADayIsArchivedUnderTheTablesLetterTheDateAndTheStore) {
  const DayNumber day = DateToDayNumber({2013, 12, 18});
  // The name is built from the letter x, the date as 131218, a 0, and the store padded to three
  // digits. A table without an archive letter, such as gtrlmart below, gives an empty name.
  EXPECT_EQ(ArchivedTableName(cashier, day, 2), "files.export.x1312180_002");
  EXPECT_EQ(ArchivedTableName(fdocheader, day, 117), "files.export.c1312180_117");
  EXPECT_EQ(ArchivedTableName(gtrlmart, day, 2), "");
}

}  // namespace
