/*
 * Fills list and memo widgets from one small table of clients and compares texts, codes and
 * colours of the items. In most of these fills a row's code becomes the code of its item and other
 * columns become its text. The tests go from plain loading over queries and marked rows to filters
 * and word search.
 */
#include "screen/table_lists.h"

#include <gmock/gmock.h>

#include "core/code_page.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/memo.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;

// Bruno is the deleted row. The small "r" and the accented "Á" make a sort by bytes differ from
// the expected one: bytes would put Bruno first and Álvaro last.
tabela Clients() {
  tabela clients({{"code", field::N(6)},
                  {"name", field::C(20)},
                  {"balance", field::M(8, 2)},
                  {"deleted", field::L()}});
  const auto add = [&](std::int64_t code, std::string_view name, double balance, bool deleted) {
    Record row = clients.NewRecord();
    row.SetInt(0, code);
    row.SetText(1, name);
    row.SetDouble(2, balance);
    row.SetInt(3, deleted);
    clients.Append(row);
  };
  add(4, "rita Sousa", 10.5, false);
  add(7, "Bruno", -2, true);
  add(9, "Álvaro Costa"_own, 0, false);
  return clients;
}

std::vector<std::string> Texts(const Lista& list) {
  std::vector<std::string> texts;
  for (const ListItem& item : list.items()) texts.push_back(item.text);
  return texts;
}

std::vector<CommandCode> Codes(const Lista& list) {
  std::vector<CommandCode> codes;
  for (const ListItem& item : list.items()) codes.push_back(item.code);
  return codes;
}

TEST(TableLists, LoadTheRowsOfATableOrOfAQuery) {
  Lista list;
  list.AddItem("old", 1);
  LoadListaFromTable(Clients(), list);
  // The old item is gone. The code column moves into the item's code, and tabs part the other
  // columns.
  EXPECT_THAT(Texts(list),
              ElementsAre("rita Sousa\t10.5\t0", "Bruno\t-2\t1", "Álvaro Costa\t0\t0"_own));
  EXPECT_THAT(Codes(list), ElementsAre(4, 7, 9));

  // This call adds to the three items already there, and the deleted column arrives as the amount,
  // 0 or 1, rather than as text.
  FillListaFromTable(Clients(), list, true, false);
  EXPECT_EQ(list.size(), 6);
  EXPECT_EQ(list.ItemAt(3)->text, "rita Sousa\t10.5");
  EXPECT_EQ(list.ItemAt(3)->amount, 0);
  EXPECT_EQ(list.ItemAt(4)->amount, 1);

  const tabela clients = Clients();
  // Read from the inside out: Query(0) is the first table of the list at the end, Filter drops
  // Bruno, Sort orders by name and Select keeps code and name.
  EXPECT_TRUE(RunQueryToLista(list, "Select(Sort(Filter(Query(0),deleted,=,0),name,asc),code,name)",
                              nullptr, {&clients}));
  EXPECT_THAT(Texts(list), ElementsAre("Álvaro Costa"_own, "rita Sousa"));
  EXPECT_THAT(Codes(list), ElementsAre(9, 4));
  // There is no column "phone": the query fails and leaves the list empty, not with its former
  // rows.
  EXPECT_FALSE(RunQueryToLista(list, "Select(Query(0), phone)", nullptr, {&clients}));
  EXPECT_TRUE(list.empty());
}

TEST(TableLists, CopyTheRowsWhoseItemsAreMarked) {
  const tabela clients = Clients();
  Lista list;
  LoadListaFromTable(clients, list);
  // Marks go by position, and the list was loaded from the same table in the same order, so items
  // 0 and 2 stand for the codes 4 and 9.
  list.SetMarked(0, true);
  list.SetMarked(2, true);

  const tabela checked = CopyCheckedRows(clients, list);
  ASSERT_EQ(checked.size(), 2);
  EXPECT_EQ(checked.fields(), clients.fields());
  EXPECT_EQ(checked.GetRowAt(0).Int(0), 4);
  EXPECT_EQ(checked.GetRowAt(1).Int(0), 9);

  list.MarkAll(false);
  EXPECT_TRUE(CopyCheckedRows(clients, list).empty());
}

TEST(TableLists, ListCodesAndNamesInTheOrderOfTheNames) {
  TemporarySite site;
  Lista list;
  FillListaCodeName(list, Clients(), "name", true);
  EXPECT_THAT(Texts(list), ElementsAre("Álvaro Costa"_own, "rita Sousa"));
  EXPECT_THAT(Codes(list), ElementsAre(9, 4));

  // With this setting at 1 and a last argument of true, the deleted row is listed as well, in its
  // own colour; with false it stays out.
  ASSERT_TRUE(SetConfigInt("GSFANU", 1));
  FillListaCodeName(list, Clients(), "name", true);
  EXPECT_THAT(Texts(list), ElementsAre("Álvaro Costa"_own, "Bruno", "rita Sousa"));
  EXPECT_EQ(list.ItemAt(1)->colour, colour::kCancelledRow);
  FillListaCodeName(list, Clients(), "name", false);
  EXPECT_EQ(list.size(), 2);
}

TEST(TableLists, ListTheMatchingRowsWithComputedCodes) {
  Lista list;
  const ListaFilter live[] = {{"deleted", std::int64_t{0}}};
  // The code is the column times 10 plus 3: 4 gives 43 and 9 gives 93.
  para_lista(Clients(), list, "name,code", "code", 10, 3, live);
  EXPECT_THAT(Texts(list), ElementsAre("rita Sousa\t4", "Álvaro Costa\t9"_own));
  EXPECT_THAT(Codes(list), ElementsAre(43, 93));
  // Without a code column the row's position is used: 100 + 0 * 2, 100 + 1 * 2, 100 + 2 * 2.
  para_lista(Clients(), list, "name", "", 2, 100);
  EXPECT_THAT(Codes(list), ElementsAre(100, 102, 104));
  // Neither the column's name nor the value has to match in case.
  const ListaFilter named[] = {{"NAME", "BRUNO"}};
  para_lista(Clients(), list, "name", "code", 1, 0, named);
  EXPECT_THAT(Codes(list), ElementsAre(7));
}

TEST(TableLists, ShowTheRowsThatHoldEveryWord) {
  Memo memo(nullptr, {0, 0, 30, 10});
  // Both words must be in the row, in either order; case and accents do not matter, so "ALV" finds
  // "Álvaro".
  ShowTableMatchesInMemo(memo, Clients(), "costa ALV");
  EXPECT_EQ(memo.text(), "Álvaro Costa"_own);
  ShowTableMatchesInMemo(memo, Clients(), "");
  EXPECT_EQ(memo.text(), "rita Sousa\nBruno\nÁlvaro Costa"_own);

  tabela many({{"name", field::C(10)}});
  for (int i = 0; i < 80; ++i) {
    Record row = many.NewRecord();
    row.SetText(0, "row " + std::to_string(i));
    many.Append(row);
  }
  ShowTableMatchesInMemo(memo, many, "row");
  // All 80 rows match, but 49 line feeds mean that the memo stops at 50 lines.
  EXPECT_EQ(std::ranges::count(memo.text(), '\n'), 49);
}

}  // namespace
