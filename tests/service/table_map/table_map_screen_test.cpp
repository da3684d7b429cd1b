/*
 * Runs the table map screens under a scripted Operator, and checks the totals and the blacklist
 * that belong to them. A screen runs inside the lambda handed to Operator while the test presses,
 * types and reads the shown windows, so what the lambda assigns is checked after the screen has
 * finished. Tests that need tables call Area first, since that is what creates the records. Shared
 * integers such as MMP001 carry the page or the chosen screen from one visit to the next, so tests
 * set them before a screen opens and read them once it has closed.
 */
#include "service/table_map_screen.h"

#include <gmock/gmock.h>

#include "core/set.h"
#include "printing/print_job.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "table_site.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/shared_values.h"

namespace {

using testing::HasSubstr;

class TableMap : public TableSite {
 protected:
  // Needs a shown window with the "Actual Page" text box, since the result of the cast is used
  // directly.
  static std::string PageShown(const Operator& person) {
    return dynamic_cast<TextBox*>(person.Find("Actual Page"))->text();
  }
  // The page's buttons that show a table.
  static int TableButtons() {
    int shown = 0;
    for (Grob* widget : ShownWindows().back()->widgets()) {
      const auto* button = dynamic_cast<Botao*>(widget);
      // Codes below 10 and disabled buttons are left out, so the second page of 49 tables counts
      // 1.
      if (button != nullptr && widget->code() >= 10 && widget->enabled()) ++shown;
    }
    return shown;
  }
};

TEST_F(TableMap, FortyNineTablesTakeTwoPagesThatNextGoesRound) {
  Area(1, "1:49");
  bool to_list = true;
  Operator manager([&] { to_list = TableButtonPages(kWaiter); });
  EXPECT_EQ(PageShown(manager), "1 / 2");
  // A page holds 48 tables, so 49 make two pages and leave 49 - 48 = 1 for the second.
  EXPECT_EQ(TableButtons(), 48);
  // Beside the tables, the key to their looks.
  EXPECT_TRUE(manager.Shows("Closed today")) << manager.Sees();
  manager.Press("Next");
  EXPECT_EQ(PageShown(manager), "2 / 2");
  EXPECT_EQ(TableButtons(), 1);
  manager.Press("Next");
  EXPECT_EQ(PageShown(manager), "1 / 2");
  manager.Press("Previous");
  EXPECT_EQ(PageShown(manager), "2 / 2");
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
  // The flag started as true, so false here proves that Escape made the screen return false.
  EXPECT_FALSE(to_list);
  // The stored page counts from 0: 1 is "2 / 2", the page shown when the screen was left.
  EXPECT_EQ(GetSharedInt("MMP001"), 1);
}

TEST_F(TableMap, AStoredPageBeyondTheLastShowsTheFirstAndSelfConsumptionTablesAreLeftOut) {
  Area(1, "1:40");
  Area(9, "9001:9002", AreaOption::kSelfConsumptionArea);
  // Counted from 0 this is a fourth page, while 40 tables fill just one.
  SetSharedInt("MMP001", 3, Broadcast::kNo);
  // A null set restricts nothing, yet the two self-consumption tables stay out: 40, not 42.
  EXPECT_EQ(CountTablesInSet(nullptr), 40);
  const Set some("1:5,9001");
  EXPECT_EQ(CountTablesInSet(&some), 5);
  // The first argument counts from 0: position 4 is the fifth table of the set, and position 5 has
  // no table, since 9001 is left out, which gives 0.
  EXPECT_EQ(TableAtPageButton(4, 0, &some), 5);
  EXPECT_EQ(TableAtPageButton(5, 0, &some), 0);
  Operator manager([&] { TableButtonPages(kWaiter); });
  EXPECT_EQ(PageShown(manager), "1 / 1");
  manager.Press("Open Tables");
  EXPECT_TRUE(manager.Finished());
}

TEST_F(TableMap, AnEmployeeWithoutTablesSeesAnEmptyFirstPage) {
  Area(1, "1:10");
  // An empty table_group takes all ten tables from the employee; the page count still reads 1, not
  // 0.
  gtrlmemp.Update({.code = kWaiter, .name = "Ana", .category = kLevel, .table_group = ""});
  Operator manager([&] { TableButtonPages(kWaiter); });
  EXPECT_EQ(PageShown(manager), "1 / 1");
  EXPECT_EQ(TableButtons(), 0);
  manager.PressKey(key::kEscape);
}

TEST_F(TableMap, ATypedNumberOpensThatTablesDetail) {
  Area(1, "1:10");
  Open(7, kWaiter, 12.5, 3);
  Operator manager([&] { TableButtonPages(kWaiter); });
  // The digit itself opens the "Table" window and is already its first input, so Enter is enough
  // to reach table 7.
  manager.Type("7");
  EXPECT_EQ(manager.Title(), "Table");
  manager.PressKey(key::kEnter);
  EXPECT_EQ(manager.Title(), "7");
  EXPECT_THAT(manager.Sees(), HasSubstr("Ana"));
  manager.PressKey(key::kEscape);
  EXPECT_EQ(manager.Title(), "Tables");
  manager.Type("99").PressKey(key::kEnter);  // No such table: nothing opens.
  EXPECT_EQ(manager.Title(), "Tables");
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
}

TEST_F(TableMap, OpenTablesShowTheirStateLetterAndColour) {
  Area(1, "1:10");
  Area(2, "20:25");
  Open(3, kWaiter, 8.0, 2);
  // The printed subtotal is what turns the letter from A to C and the colour from 5 to 180 below.
  Open(21, kOtherWaiter, 30.0, 4).state.subtotal_printed = true;
  SetSharedInt("MMBOTAO01", 0, Broadcast::kNo);
  bool stays = false;
  Operator manager([&] { stays = OpenTablesList(kWaiter); });
  // This reference is used to the end of the test: regrouping and updates refill the same list
  // widget.
  auto& list = *dynamic_cast<Lista*>(manager.Find("State  N Emp Total Per Open Time"));
  ASSERT_EQ(list.size(), 2);
  EXPECT_THAT(list.items()[0].text, testing::StartsWith("\tA\t3\t1\t"));
  EXPECT_EQ(list.items()[0].colour, 5);
  EXPECT_THAT(list.items()[1].text, testing::StartsWith("\tC\t21\t2\t"));
  EXPECT_EQ(list.items()[1].colour, 180);

  manager.Press("Per Area");
  EXPECT_EQ(list.size(), 6);  // A heading, its table and an empty line for each area.
  // Items 0 to 2 are area 1's heading, table and empty line, so the second heading is item 3.
  EXPECT_EQ(list.items()[3].text, "Area 2:");
  manager.Press("Per Employee");
  // The two groupings exclude each other: pressing one button releases the other.
  EXPECT_FALSE(dynamic_cast<Botao*>(manager.Find("Per Area"))->down());
  EXPECT_EQ(list.items()[0].text, "Ana:");

  // A table saved elsewhere is shown at once.
  manager.Do([] {
    Open(5, kWaiter);
    // Open changes the record in memory and tells no screen, so the list follows only after this
    // call.
    NotifyTableChanged(5);
  });
  // Ana's group is now a heading, two tables and an empty line, and Rui's is still three items: 4
  // + 3 = 7.
  EXPECT_EQ(list.size(), 7);
  manager.Press("Table Map");
  EXPECT_TRUE(manager.Finished());
  EXPECT_FALSE(stays);
  // Leaving the list with Per Employee in force has changed the stored 0 to 1.
  EXPECT_EQ(GetSharedInt("MMBOTAO01"), 1);
}

TEST_F(TableMap, TheModeReturnsToTheScreenShownLast) {
  Area(1, "1:10");
  SetSharedInt("MMA001", 0, Broadcast::kNo);
  Operator manager([&] { TableMapMode(); });
  manager.Press("Open Tables");
  EXPECT_TRUE(manager.Find("Per Area") != nullptr);
  // The toolbar choice ends the whole mode, not just the list, so TableMapMode returns.
  manager.Do([] { PressToolbarButton(ToolbarChoice::kRequests); });
  EXPECT_TRUE(manager.Finished());
  // 1 stands for the open tables list, the screen shown last; 0 stands for the pages.
  EXPECT_EQ(GetSharedInt("MMA001"), 1);
}

TEST_F(TableMap, AnUnknownEmployeeGoesBackToTheLoginAndTheModeNextOpensThePages) {
  Area(1, "1:10");
  SetSharedInt("MMA001", 1, Broadcast::kNo);
  // TableSite adds employees 1 and 2, so 99 has no row to be found.
  SetSessionEmployee(99, false);
  Operator manager([&] { TableMapMode(); });
  EXPECT_TRUE(manager.Shows("Unknown employee"));
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(ToolbarResult, ToolbarChoice::kEscape);
  EXPECT_EQ(GetSharedInt("MMA001"), 0);
  // Cleared so that the exit request does not carry over into the screens of a later test.
  ClearExitRequest();
}

TEST_F(TableMap, TotalsAddOpenTablesOnHoldAndTheDaysReceipts) {
  Area(1, "1:10");
  Area(2, "20:25");
  // The line brings the tax rate that the on-hold figure without tax needs: 12.30 / 1.23 = 10.00.
  Open(3, kWaiter, 12.30, 2).lines.lines.push_back([] {
    LinhaDetalhe line;
    line.qnt = 1;
    line.base_price = 12.30;
    line.tax = 23;
    return line;
  }());
  Open(21, kWaiter, 5.00, 1);
  EXPECT_TRUE(fdocheader.Insert({.process = 1, .local = 1, .doc_type = 1, .persons = 3}));
  EXPECT_TRUE(fdocheader.Insert({.process = 2, .local = 2, .doc_type = 1, .persons = 2}));
  // This receipt has another doc_type and the next is canceled; if either were counted, its 9
  // persons would show in the area's people.
  EXPECT_TRUE(fdocheader.Insert({.process = 3, .local = 1, .doc_type = 4, .persons = 9}));
  EXPECT_TRUE(
      fdocheader.Insert({.process = 4, .local = 1, .doc_type = 1, .persons = 9, .canceled = true}));
  EXPECT_TRUE(fdocdetail.Insert({.process = 1,
                                 .seq_number = 1,
                                 .operation_type = 1,
                                 .qnt = 2,
                                 .base_price = 6.15,
                                 .tax = 23}));
  EXPECT_TRUE(fdocdetail.Insert(
      {.process = 2, .seq_number = 1, .operation_type = 1, .qnt = 1, .base_price = 4, .tax = 0}));

  // Table 21 and process 2 belong to area 2 and stay out, which leaves one table and one receipt
  // of 2 x 6.15 = 12.30.
  const TableTotals area1 = ComputeTableTotals(1);
  EXPECT_EQ(area1.tables_on_hold, 1);
  EXPECT_EQ(area1.people_on_hold, 2);
  EXPECT_DOUBLE_EQ(area1.on_hold_with_tax, 12.30);
  EXPECT_NEAR(area1.on_hold_without_tax, 10.00, 1e-9);
  EXPECT_EQ(area1.receipts, 1);
  EXPECT_EQ(area1.people_of_receipts, 3);
  EXPECT_NEAR(area1.receipts_with_tax, 12.30, 1e-9);
  EXPECT_NEAR(area1.receipts_without_tax, 10.00, 1e-9);

  // Code 0 takes in every area: 12.30 + 4.00 = 16.30 of receipts.
  const TableTotals all = ComputeTableTotals(0);
  EXPECT_EQ(all.tables_on_hold, 2);
  EXPECT_EQ(all.receipts, 2);
  EXPECT_NEAR(all.receipts_with_tax, 16.30, 1e-9);
}

// Three soups of 2.50 at 13 %: each receipt prints a base of 2.21, and the totals add those.
TEST_F(TableMap, TotalsWithoutTaxAreTheBasesThatTheReceiptsPrint) {
  Area(1, "1:10");
  for (int process = 1; process <= 3; ++process) {
    EXPECT_TRUE(fdocheader.Insert({.process = process, .local = 1, .doc_type = 1}));
    EXPECT_TRUE(fdocdetail.Insert({.process = process,
                                   .seq_number = 1,
                                   .operation_type = 1,
                                   .qnt = 1,
                                   .base_price = 2.50,
                                   .tax = 13}));
  }
  const TableTotals totals = ComputeTableTotals(0);
  EXPECT_NEAR(totals.receipts_with_tax, 7.50, 1e-9);
  // Rounding comes before adding: 2.50 / 1.13 is 2.21, three times 6.63. Dividing the sum, 7.50 /
  // 1.13, would give 6.64.
  EXPECT_NEAR(totals.receipts_without_tax, 6.63, 1e-9);
}

TEST_F(TableMap, ATotalsSectionPrintsReceiptsOnHoldAndTheirSums) {
  TableTotals totals;
  totals.receipts = 3;
  totals.tables_on_hold = 2;
  totals.people_of_receipts = 7;
  totals.people_on_hold = 4;
  totals.receipts_with_tax = 61.5;
  totals.on_hold_with_tax = 12.3;
  totals.receipts_without_tax = 50;
  totals.on_hold_without_tax = 10;
  PrintJob job;
  PrintTotalsSection(job, "Terrace", totals);
  // The last column adds the other two, as in 3 + 2 = 5. Other lines may be printed as well, but
  // spacing within these five must match exactly.
  EXPECT_THAT(job.RenderTextLines(),
              testing::IsSupersetOf({std::string("               receipt  on hold    total"),
                                     std::string("Tables               3        2        5"),
                                     std::string("Clients              7        4       11"),
                                     std::string("Total w\\oVAT     50.00    10.00    60.00"),
                                     std::string("Total w\\VAT      61.50    12.30    73.80")}));
}

TEST_F(TableMap, TheBlacklistMarksRangesAndStoresOnlyOnOk) {
  Area(1, "1:20");
  // Table 3 starts out stored, so that a cleared mark can be seen to delete its row on OK.
  EXPECT_TRUE(gtrlexcl.Insert({.local_code = 0,
                               .ex_type = ExclusionKind::kBlacklistedTable,
                               .entity = 3,
                               .entity_type = ExcludedEntity::kTable}));
  // Asks the stored rows and not the marks on the screen, which is how the test tells when storing
  // happens.
  const auto blacklisted = [](int table) {
    return gtrlexcl.ExistsByKey(0, ExclusionKind::kBlacklistedTable, table, ExcludedEntity::kTable);
  };
  Operator manager([] { BlacklistScreen(); });
  // Entering From alone gives a range of one table: Set marks 10 and leaves 11.
  manager.Press("From").Type("10").PressKey(key::kEnter);
  manager.Press("Set");
  auto& list = *dynamic_cast<Lista*>(manager.Find("Tables"));
  EXPECT_TRUE(list.IsMarkedByCode(10));
  EXPECT_FALSE(list.IsMarkedByCode(11));
  manager.Press("From").Type("12").PressKey(key::kEnter);
  manager.Press("To").Type("10").PressKey(key::kEnter);
  manager.Press("From").Type("12").PressKey(key::kEnter);  // To below From becomes From.
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("To"))->GetInt(), 12);
  manager.Press("From").Type("1").PressKey(key::kEnter);
  manager.Press("To").Type("5").PressKey(key::kEnter);
  // Clears 1 to 5, and with them table 3; table 10 lies outside the range and keeps its mark.
  manager.Press("Clear");
  EXPECT_FALSE(blacklisted(10));  // Nothing is stored before OK.
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_TRUE(blacklisted(10));
  EXPECT_FALSE(blacklisted(3));
}

}  // namespace
