/*
 * Tests the helpers built on a table: an index over a non-key field, a digest computed from the
 * rows, lookups by part of a key, SyncFrom, foreign keys and change callbacks. TableIndex and
 * TableDigest are made once and must answer correctly after later changes without being told of
 * them, so the tests change the table between questions. Saving comes in where the file or a
 * callback is the point.
 */
#include "tabledb/table_index.h"

#include <gmock/gmock.h>

#include "item_table.h"
#include "support/temporary_site.h"
#include "tabledb/open_tables.h"

namespace {

using testing::ElementsAre;

// Two key fields, so that a lookup can give the process alone and match several lines.
struct LineRow {
  // clang-format off
  TABLE_FIELDS(LineRow,
    (int,    process, N(10).Key()),
    (int,    line,    N(4).Key()),
    (double, value,   M(8, 2)))
  // clang-format on
};

TEST(TableIndex, FindsByANonKeyFieldAndFollowsEveryChange) {
  Table<ItemRow> items;
  ASSERT_TRUE(items.Insert({.code = 3, .name = "Tea"}));
  ASSERT_TRUE(items.Insert({.code = 1, .name = "tea"}));
  const TableIndex by_name(items, &ItemRow::name);
  // The index ignores case, so "Tea" and "tea" stand under one entry.
  ASSERT_EQ(by_name.Rows("TEA").size(), 2u);
  EXPECT_EQ(by_name.Find("Tea")->code, 1);  // In key order.

  ASSERT_TRUE(items.Insert({.code = 0, .name = "TEA"}));
  EXPECT_EQ(by_name.Find("tea")->code, 0);
  ASSERT_TRUE(items.Erase({.code = 0}));
  ASSERT_TRUE(items.Update({.code = 1, .name = "Milk"}));
  // Row 0 is gone and row 1 is Milk now, which leaves row 3 as the last tea.
  EXPECT_EQ(by_name.Find("tea")->code, 3);
  EXPECT_EQ(by_name.Find("milk")->code, 1);
  EXPECT_FALSE(by_name.Find("wine"));

  const TableDigest<ItemRow, double> total(
      items, [](double& sum, const ItemRow& row) { sum += row.code; });
  EXPECT_EQ(total.Get(), 4);
  ASSERT_TRUE(items.Insert({.code = 10}));
  // 3 + 1 + 10. The sum starts from zero again; going on from the earlier total would give 4 + 14
  // = 18.
  EXPECT_EQ(total.Get(), 14);
}

TEST(TableIndex, FollowsTheTableBetweenAnEditSessionAndTheLiveRows) {
  Table<ItemRow> items;
  const TableDigest<ItemRow, int> total(items,
                                        [](int& sum, const ItemRow& row) { sum += row.code; });
  ASSERT_TRUE(items.BeginEdit());
  ASSERT_TRUE(items.Insert({.code = 5}));
  EXPECT_EQ(total.Get(), 5);
  items.CancelEdit();
  // The cancelled row 5 must not linger in the total. Both states hold one row made by one insert,
  // so size alone would not tell the digest that the rows differ.
  ASSERT_TRUE(items.Insert({.code = 7}));
  EXPECT_EQ(total.Get(), 7);
}

TEST(TableIndex, RowsWithALeadingKeyAndEraseByKey) {
  Table<LineRow> lines;
  for (const auto& [process, line] : {std::pair{7, 2}, {7, 1}, {8, 1}, {6, 5}}) {
    ASSERT_TRUE(lines.Insert({process, line, 1.5}));
  }
  std::vector<int> found;
  for (const LineRow& row : lines.RowsWithKey(7)) found.push_back(row.line);
  EXPECT_THAT(found, ElementsAre(1, 2));
  EXPECT_EQ(lines.FindByKey(7)->line, 1);
  // Erases both rows of process 7, so the second call finds none and two of the four rows remain.
  EXPECT_TRUE(lines.EraseByKey(7));
  EXPECT_FALSE(lines.EraseByKey(7));
  EXPECT_EQ(lines.size(), 2);
}

TEST(TableIndex, SyncFromMakesATableEqualAndMarksItsChangesForSaving) {
  TemporarySite site;
  Table<ItemRow> items(ItemInfo());
  ASSERT_TRUE(items.Insert({.code = 1, .name = "Tea"}));
  ASSERT_TRUE(items.Insert({.code = 2, .name = "Milk"}));
  ASSERT_TRUE(items.Save());
  Table<ItemRow> wanted;
  ASSERT_TRUE(wanted.Insert({.code = 2, .name = "Cream"}));
  ASSERT_TRUE(wanted.Insert({.code = 3, .name = "Wine"}));
  // Takes one change of each kind: row 1 is erased, row 2 updated and row 3 inserted.
  ASSERT_TRUE(items.SyncFrom(wanted));
  EXPECT_EQ(items.Rows(), wanted.Rows());
  ASSERT_TRUE(items.Save());
  // Reading the file back shows that each change was marked; an unmarked one would be right in
  // memory and missing here.
  Table<ItemRow> stored(ItemInfo());
  ASSERT_TRUE(stored.Open());
  EXPECT_EQ(stored.Rows(), wanted.Rows());
}

// A plain function cannot capture a local variable, so the count lives outside the test.
int callback_calls = 0;
void CountCall() { ++callback_calls; }

TEST(TableIndex, ForeignRowsAndChangeCallbacks) {
  TemporarySite site;
  Table<ItemRow> families({.object = "gtrlfam", .name = "files.data.family"});
  ASSERT_TRUE(families.Insert({.code = 4, .name = "Drinks"}));
  Table<ItemRow> items(
      {.name = "files.data.item", .foreign_keys = {{.field = "group", .table = "gtrlfam"}}});
  ASSERT_TRUE(items.Insert({.code = 1, .group = 4}));
  // Takes the row's group, 4, as a key into the table whose object name is gtrlfam.
  const std::optional<Record> family = items.FindForeignRow(items.GetRowAt(0), "group");
  ASSERT_TRUE(family);
  EXPECT_EQ(family->view().Text(1), "Drinks");
  // `code` is not declared as a foreign key, so there is no table to look in.
  EXPECT_FALSE(items.FindForeignRow(items.GetRowAt(0), "code"));

  items.SetChangeCallback(CountCall);
  items.SetChangeCallback(CountCall);
  EXPECT_EQ(callback_calls, 2);  // Added once, called at once each time.
  ASSERT_TRUE(items.Save());
  // One call for the save, although the same function was set twice.
  EXPECT_EQ(callback_calls, 3);
  items.RemoveChangeCallback(CountCall);
  ASSERT_TRUE(items.Erase({.code = 1}));
  ASSERT_TRUE(items.Save());
  EXPECT_EQ(callback_calls, 3);
}

}  // namespace
