/*
 * Tests the table in memory: key order, insert, update and erase, lookups by key and by other
 * fields, copies that share rows, and the change counter. Most tests go through the typed
 * Table<ItemRow>, and some through its untyped base tabela, whose rows are reached by field
 * number. Most tables here have no name and need no file; where messages quote the table's name,
 * the test uses ItemInfo() and a temporary site.
 */
#include "tabledb/tabela.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "item_table.h"
#include "support/temporary_site.h"

namespace {

using testing::ElementsAre;

std::vector<int> Codes(const Table<ItemRow>& table) {
  std::vector<int> codes;
  for (const ItemRow& row : table) codes.push_back(row.code);
  return codes;
}

TEST(Tabela, KeepsRowsInKeyOrderWithNegativeKeys) {
  Table<ItemRow> items;
  for (const int code : {5, -3, 12, 0, -40, 7}) ASSERT_TRUE(items.Insert({.code = code}));
  // Keys compare as numbers: as text, -3 would come before -40.
  EXPECT_THAT(Codes(items), ElementsAre(-40, -3, 0, 5, 7, 12));
  EXPECT_EQ(items.FindByKey(-3)->code, -3);
  EXPECT_FALSE(items.FindByKey(6));
  // For a missing key RowOrEmpty gives a default row, where FindByKey gives nothing.
  EXPECT_EQ(items.RowOrEmpty(6), ItemRow{});
}

TEST(Tabela, RefusesADuplicateKeyAndUpdatesOnlyAnExistingOne) {
  TemporarySite site;
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Insert({.code = 1, .name = "Tea"}));
  EXPECT_FALSE(items.Insert({.code = 1, .name = "Other"}));
  // Taking the message also removes it from the queue, so the next check sees the message of the
  // failed update.
  EXPECT_EQ(TakeQueuedMessage(),
            (QueuedMessage{ErrorType::kDatabase,
                           "Duplicated key for new register. Table:files.data.item."}));
  EXPECT_FALSE(items.Update({.code = 2}));
  EXPECT_EQ(TakeQueuedMessage(),
            (QueuedMessage{ErrorType::kDatabase,
                           "Inexistent key for actualization. Table:files.data.item."}));
  ASSERT_TRUE(items.Update({.code = 1, .name = "Green"}));
  EXPECT_EQ(items.FindByKey(1)->name, "Green");
  EXPECT_TRUE(items.FindByKey(1)->changed);  // The day's export takes it.
}

TEST(Tabela, InsertOrUpdateTellsWhetherItWroteAndMayClearChanged) {
  Table<ItemRow> items;
  EXPECT_TRUE(items.InsertOrUpdate({.code = 1, .price = 2}));
  // The first call stored the row with `changed` set, so this row equals the stored one and
  // nothing is written.
  EXPECT_FALSE(items.InsertOrUpdate({.code = 1, .price = 2, .changed = true}));
  // kAsGiven takes the false in the row instead of setting the flag. That one difference is enough
  // for a write.
  EXPECT_TRUE(items.InsertOrUpdate({.code = 1, .price = 2}, ChangedField::kAsGiven));
  EXPECT_FALSE(items.FindByKey(1)->changed);
}

TEST(Tabela, EraseClearAndNewKey) {
  Table<ItemRow> items;
  EXPECT_EQ(items.NewKey(), 1);
  for (const int code : {3, 9, 4}) ASSERT_TRUE(items.Insert({.code = code}));
  EXPECT_EQ(items.NewKey(), 10);
  EXPECT_TRUE(items.Erase({.code = 9}));
  EXPECT_FALSE(items.Erase({.code = 9}));
  // One above the highest key still present, which is 4, so the key of an erased last row can be
  // given out again.
  EXPECT_EQ(items.NewKey(), 5);
  // The source receives the highest key in use and its answer is taken as the new key: 4 + 100 =
  // 104.
  SetNewKeySource([](std::string_view, int highest) { return highest + 100; });
  EXPECT_EQ(items.NewKey(), 104);
  items.Clear();
  EXPECT_TRUE(items.empty());
}

TEST(Tabela, FindsByFieldsIgnoringCaseAndByKeysThatAreNotLeading) {
  // The key is the second and fourth fields, and texts keep leading blanks and case.
  tabela table({{"note", field::C(4)},
                {"site", field::C(3).Key()},
                {"value", field::N(3, 2)},
                {"line", field::N(2).Key()}});
  const auto add = [&](std::string_view site, int line, std::string_view note) {
    Record row = table.NewRecord();
    row.SetText(1, site);
    row.SetInt(3, line);
    row.SetText(0, note);
    return table.Insert(row);
  };
  ASSERT_TRUE(add("1d", 2, "b"));
  ASSERT_TRUE(add("1D", 1, "a"));
  ASSERT_TRUE(add(" 1D", 1, "c"));
  ASSERT_TRUE(add("1d", 1, "d"));
  ASSERT_TRUE(add("", 5, "e"));
  std::vector<std::string> notes;
  for (const RowView row : table) notes.push_back(row.Text(0));
  EXPECT_THAT(notes, ElementsAre("e", "c", "a", "d", "b"));

  const FieldValue site = std::string("1d");
  // Giving only the first key field selects a run of rows, with `end` one past the last. The two
  // "1d" rows are in it and "1D" is not, as keys are compared with case.
  EXPECT_EQ(table.KeyRange(std::span(&site, 1)).end - table.KeyRange(std::span(&site, 1)).begin, 2);
  // Unlike a key, a field match ignores case, so "D" finds the note "d".
  const FieldMatch match[] = {{0, std::string("D")}};
  ASSERT_TRUE(table.FindByFields(match));
  EXPECT_EQ(table.FindByFields(match)->Text(1), "1d");
  EXPECT_FALSE(add("1d", 1, "x"));
}

TEST(Tabela, TypedFindsReadMembers) {
  Table<ItemRow> items;
  ASSERT_TRUE(items.Insert({.code = 1, .name = "Coffee", .group = 2}));
  ASSERT_TRUE(items.Insert({.code = 2, .name = "Tea", .group = 2}));
  EXPECT_EQ(items.FindByFields(&ItemRow::name, std::string("TEA"))->code, 2);
  EXPECT_EQ(items.RowsByFields(&ItemRow::group, 2).size(), 2u);
  // Both pairs must hold for the same row: group 2 exists, but not with code 3.
  EXPECT_FALSE(items.ExistsByFields(&ItemRow::group, 2, &ItemRow::code, 3));
  EXPECT_EQ(items.FirstValueInt(), 1);
}

TEST(Tabela, ACopySharesRowsUntilOneWritesAndIteratorsKeepTheirRows) {
  Table<ItemRow> items;
  ASSERT_TRUE(items.Insert({.code = 1}));
  // The copy shares the rows until the append below, which must leave it with its one row.
  const tabela copy = items;
  std::vector<int> seen;
  // The iterator holds on to the rows it started with. The row appended inside the loop is
  // therefore not visited, and the loop ends after one step.
  for (RowIterator row = items.tabela::begin(); row != std::default_sentinel; ++row) {
    seen.push_back(static_cast<int>((*row).Int(0)));
    items.Append(ToRecord(ItemRow{.code = 2}));
  }
  EXPECT_THAT(seen, ElementsAre(1));
  EXPECT_EQ(items.size(), 2);
  EXPECT_EQ(copy.size(), 1);
  EXPECT_TRUE(copy.name().empty());
}

TEST(Tabela, CopyToGivesTheStructureAndTheRowsIfAsked) {
  Table<ItemRow> items;
  ASSERT_TRUE(items.Insert({.code = 1}));
  tabela empty;
  // With false just the fields are copied, which gives an empty table of the same layout.
  items.CopyTo(empty, false);
  EXPECT_EQ(empty.field_count(), items.field_count());
  EXPECT_TRUE(empty.empty());
  tabela full;
  items.CopyTo(full, true);
  EXPECT_EQ(full.size(), 1);
  ASSERT_TRUE(full.LookupKeyRow(ToRecord(ItemRow{.code = 1})));
  EXPECT_FALSE(full.LookupKeyRow(ToRecord(ItemRow{.code = 2})));
  EXPECT_EQ(full.RowPtrByKey(ToRecord(ItemRow{.code = 1}))->Int(0), 1);

  // Existing rows are laid out for the old fields, so a new structure drops them.
  full.SetStructure({{"only", field::C(3)}});
  EXPECT_EQ(full.field_count(), 1);
  EXPECT_TRUE(full.empty());
}

TEST(Tabela, AppendsItsOwnRowsAndRowsOfAnotherLayout) {
  // Without a key every row is added: one read in place is taken before the store grows.
  tabela log({{"text", field::C(6)}, {"value", field::N(4)}});
  Record first = log.NewRecord();
  first.SetText(0, "start");
  log.Append(first);
  // Each view points into the store that the append is about to grow. One row and 100 appends make
  // 101, and the last must still read "start".
  for (int times = 0; times < 100; ++times) log.Append(log.GetRowAt(log.size() - 1));
  ASSERT_EQ(log.size(), 101);
  EXPECT_EQ(log.GetRowAt(100).Text(0), "start");

  Table<ItemRow> items;
  tabela narrow({{"code", field::N(4).Key()}});
  Record other = narrow.NewRecord();
  other.SetInt(0, 500);
  // The record has just the key field, and the table accepts it although its own rows have more
  // fields.
  items.Append(other);
  EXPECT_TRUE(items.ExistsByKey(500));
}

TEST(Tabela, ChangeCounterMovesWithEveryChange) {
  Table<ItemRow> items;
  const std::uint64_t before = items.change_counter();
  ASSERT_TRUE(items.Insert({.code = 1}));
  const std::uint64_t after = items.change_counter();
  // The test asks for a different value, not for a step of one.
  EXPECT_NE(after, before);
  EXPECT_FALSE(items.Erase({.code = 5}));
  // A failed erase leaves the counter alone, so an equal counter can stand for unchanged rows.
  EXPECT_EQ(items.change_counter(), after);
}

}  // namespace
