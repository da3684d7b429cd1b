/*
 * Tests how tables reach the disk and come back: saving in place, rewriting whole files, damaged
 * and compressed files, opening by name, finding open tables, and start-up. A test usually writes
 * a file through the temporary site, opens a table on it, changes rows, saves, and compares the
 * file's exact text. Two ways of saving matter throughout: Save keeps each row on its line, while
 * SaveWholeFile writes the rows afresh in key order. Errors go to a queue, which Messages()
 * empties.
 */
#include "tabledb/table_file.h"

#include <gmock/gmock.h>

#include "core/compression.h"
#include "core/error_queue.h"
#include "item_table.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/journal.h"
#include "tabledb/open_tables.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::string_view kPath = "files/data/item.000";
// The digits 0.800 belong to two fields: the price 0.80 in seven columns, then the group 0 in one.
// F is `changed`, and the ten blanks are an empty day, which makes 4 + 8 + 7 + 1 + 1 + 10 = 31
// columns.
const std::string kTea = "   1Tea        0.800F          ";
const std::string kCoffee = "   2Coffee     1.200F          ";

class TableFiles : public testing::Test {
 protected:
  // The open tables that a test made; the dictionary's are open as well.
  static std::vector<tabela*> OwnOpenTables() {
    std::vector<tabela*> tables = OpenTableList();
    const std::span<tabela* const> dictionary = DictionaryTables();
    std::erase_if(tables, [&](tabela* table) { return std::ranges::count(dictionary, table) > 0; });
    return tables;
  }

  // Drains the queue, so a second call returns only what was reported since the first.
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    while (const auto message = TakeQueuedMessage()) texts.push_back(message->text);
    return texts;
  }

  TemporarySite site;
};

TEST_F(TableFiles, SaveWritesChangedLinesInPlace) {
  site.Write(std::string(kPath), ItemLines({kTea, kCoffee}));
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Open());
  ASSERT_EQ(items.size(), 2);

  ItemRow coffee = *items.FindByKey(2);
  coffee.price = 1.3;
  ASSERT_TRUE(items.Update(coffee));
  ASSERT_TRUE(items.Erase({.code = 1}));
  ASSERT_TRUE(items.Save());
  EXPECT_EQ(site.Read(std::string(kPath)),
            ItemLines({std::string(kTea.size(), ' '), "   2Coffee     1.300T          "}));

  // The next row takes the blank line, and one more goes at the end.
  ASSERT_TRUE(items.Insert({.code = 7, .name = "Juice", .price = 2}));
  ASSERT_TRUE(items.Insert({.code = 8, .name = "Water", .price = 1}));
  ASSERT_TRUE(items.Save());
  EXPECT_EQ(site.Read(std::string(kPath)),
            ItemLines({"   7Juice      2.000T          ", "   2Coffee     1.300T          ",
                       "   8Water      1.000T          "}));

  Table<ItemRow> again(ItemInfo());
  ASSERT_TRUE(again.Open());
  EXPECT_EQ(again.Rows(), items.Rows());

  // Rewriting sorts the rows by key: Juice had taken the first line, and now follows Coffee.
  ASSERT_TRUE(items.SaveWholeFile());
  EXPECT_EQ(site.Read(std::string(kPath)),
            ItemLines({"   2Coffee     1.300T          ", "   7Juice      2.000T          ",
                       "   8Water      1.000T          "}));
  // The rewrite must leave no tilde file behind, since opening a table falls back to such a file
  // when the real one is missing.
  EXPECT_FALSE(site.Has(std::string(kPath) + "~"));
}

// A table that opens its file again learns its lines from the file as it is now, whatever was put
// in its place meanwhile, such as an older copy with its lines in another order.
TEST_F(TableFiles, OpeningAgainLearnsTheLinesOfTheFileAsItIsNow) {
  site.Write(std::string(kPath), ItemLines({kTea, kCoffee}));
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Open());
  site.Write(std::string(kPath), ItemLines({kCoffee, kTea}));
  ASSERT_TRUE(items.Open());

  ItemRow tea = *items.FindByKey(1);
  tea.price = 0.9;
  ASSERT_TRUE(items.Update(tea));
  ASSERT_TRUE(items.Insert({.code = 7, .name = "Juice", .price = 2}));
  ASSERT_TRUE(items.Save());
  EXPECT_EQ(site.Read(std::string(kPath)), ItemLines({kCoffee, "   1Tea        0.900T          ",
                                                      "   7Juice      2.000T          "}));
}

TEST_F(TableFiles, NumbersAreRoundedAndOneThatDoesNotFitIsRefused) {
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Insert({.code = 1, .price = 1.005}));
  // Rounded to the two decimals the field holds, as the decimal text 1.005 rounds, although the
  // nearest double lies slightly below it.
  EXPECT_EQ(items.FindByKey(1)->price, 1.01);
  // 12345.00 takes eight columns and the price has seven. The insert itself is refused, so the row
  // does not wait in memory to fail at the save.
  EXPECT_FALSE(items.Insert({.code = 2, .price = 12345}));
  EXPECT_THAT(Messages(), ElementsAre(HasSubstr("does not fit the field price")));
  EXPECT_FALSE(items.ExistsByKey(2));
}

TEST_F(TableFiles, DamagedLinesAreReportedAndKept) {
  const std::string damaged = "   3Broken";
  site.Write(std::string(kPath), ItemLines({kTea, damaged, kCoffee}));
  Table<ItemRow> items(ItemInfo());
  // Open reports failure, yet the two good rows are loaded and usable. The message counts lines
  // from 1.
  EXPECT_FALSE(items.Open());
  EXPECT_EQ(items.size(), 2);
  EXPECT_THAT(Messages(), ElementsAre("Damaged line 2 in the table file files\\data\\item.000."));

  ASSERT_TRUE(items.Erase({.code = 1}));
  // Saving in place touches Tea's line alone, so the damaged text stays where it was.
  ASSERT_TRUE(items.Save());
  EXPECT_THAT(site.Read(std::string(kPath)), HasSubstr(damaged));
  // Written whole, the file is first kept as it was.
  ASSERT_TRUE(items.SaveWholeFile());
  EXPECT_THAT(site.Read(std::string(kPath) + ".bad"), HasSubstr(damaged));
  // The rewrite holds just the rows in memory, so the damaged line now survives in the .bad copy
  // alone.
  EXPECT_EQ(site.Read(std::string(kPath)), ItemLines({kCoffee}));
}

TEST_F(TableFiles, OpensByNameFromATemplateWithTheTildeFallback) {
  site.Write("files/data/item20260314.000~", ItemLines({kTea}));
  const Table<ItemRow> model;
  const auto day = Table<ItemRow>::OpenByName("files.data.item20260314");
  EXPECT_EQ(day.size(), 1);
  // Opening gives the tilde file its proper name, so the next opening finds it directly.
  EXPECT_EQ(site.Read("files/data/item20260314.000"), ItemLines({kTea}));
  EXPECT_FALSE(site.Has("files/data/item20260314.000~"));
  // `model` exists too, but it has no name and is not listed among the open tables.
  EXPECT_THAT(OwnOpenTables(), ElementsAre(&day));
  EXPECT_EQ(FindOpenTable("item20260314"), &day);

  // A missing file means an empty table, not an error, so the queue stays empty.
  const auto missing = Table<ItemRow>::OpenByName("files.data.none");
  EXPECT_TRUE(missing.empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(TableFiles, ArchivesMayBeCompressedAndOpenTwice) {
  const std::string lines = ItemLines({kTea, kCoffee});
  const Bytes packed = GzipCompressBuffer(AsBytes(lines));
  // The name is that of a plain table file, so the compression has to be recognized from the
  // content.
  site.Write("files/data/archive.000", AsText(packed));
  auto first = Table<ItemRow>::OpenByName("files.data.archive");
  auto second = Table<ItemRow>::OpenByName("files.data.archive");
  EXPECT_EQ(first.size(), 2);
  EXPECT_EQ(second.size(), 2);

  // One save shows in the other, and the file stays compressed.
  ASSERT_TRUE(first.Erase({.code = 1}));
  ASSERT_TRUE(first.Save());
  // The second handle was not opened again: the save through the first one updated its rows.
  EXPECT_EQ(second.size(), 1);
  const std::optional<Bytes> plain =
      GzipDecompress(AsBytes(site.Read("files/data/archive.000")), 1 << 20);
  ASSERT_TRUE(plain);
  // No blank line stands for Tea here, unlike after a save in place, because a compressed file is
  // written as a whole.
  EXPECT_EQ(AsText(*plain), ItemLines({kCoffee}));
}

TEST_F(TableFiles, FindsOpenTablesByEveryName) {
  Table<ItemRow> items({.object = "gtrlitem", .name = "files.data.item", .aliases = {"stock"}});
  Table<ItemRow> other({.object = "gtrlother", .name = "files.data.other"});
  EXPECT_THAT(OwnOpenTables(), ElementsAre(&items, &other));
  // The object name, the full name, an alias and the last part of the name all lead to the table,
  // and case does not matter.
  for (const std::string_view name : {"GTRLITEM", "files.data.item", "Stock", "item"}) {
    EXPECT_EQ(FindOpenTable(name), &items) << name;
  }
  EXPECT_EQ(FindOpenTable("nothing"), nullptr);
}

}  // namespace

namespace {

TEST_F(TableFiles, SaveToWritesEveryRowOrRemovesTheFile) {
  Table<ItemRow> items;
  // kAsGiven keeps `changed` false, so that the written line matches kTea with its F.
  ASSERT_TRUE(
      items.InsertOrUpdate({.code = 1, .name = "Tea", .price = 0.8}, ChangedField::kAsGiven));
  ASSERT_TRUE(items.SaveTo("files/data/copy.000"));
  EXPECT_EQ(site.Read("files/data/copy.000"), ItemLines({kTea}));

  ASSERT_TRUE(items.SaveTo("files/data/packed.000", FileFlag::kGzip));
  const auto packed = Table<ItemRow>::OpenByName("files.data.packed");
  EXPECT_EQ(packed.Rows(), items.Rows());

  // A query result may hold what no file can.
  ASSERT_TRUE(items.Insert({.code = 2, .price = 123456}));
  // The unnamed table accepted a price too wide for its field, so the refusal comes at the save.
  // The earlier copy must survive it untouched.
  EXPECT_FALSE(items.SaveTo("files/data/copy.000"));
  EXPECT_EQ(site.Read("files/data/copy.000"), ItemLines({kTea}));
  DiscardQueuedMessages();

  items.Clear();
  // An empty table is stored as no file at all, which reads back as empty.
  ASSERT_TRUE(items.SaveTo("files/data/copy.000"));
  EXPECT_FALSE(site.Has("files/data/copy.000"));
}

TEST_F(TableFiles, StartUpRecoversTheJournalAndOpensEveryTable) {
  site.Write(std::string(kPath), ItemLines({kTea}));
  Table<ItemRow> items(ItemInfo());
  // It has no name and so no file; opening the tables must leave its row alone.
  Table<ItemRow> memory_only({.object = "gtrlmem"});
  ASSERT_TRUE(memory_only.Insert({.code = 4}));
  EXPECT_TRUE(OpenDictionaryTables());
  EXPECT_EQ(items.size(), 1);
  EXPECT_EQ(memory_only.size(), 1);
  EXPECT_TRUE(site.Has("temp/transact.log"));
}

}  // namespace
