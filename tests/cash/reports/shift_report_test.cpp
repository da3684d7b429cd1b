/*
 * Checks the report that adds up all tills of one shift: receipts, outgoings, what is left on the
 * tills, and the opening and closing hours. A movement counts when it was made between its own
 * cashier's opening and close, so the order of calls in each test matters more than the hour. The
 * clock is moved by hand to tell the printed hours apart.
 */
#include "cash/reports/shift_report.h"

#include <gmock/gmock.h>

#include "core/dictionary.h"
#include "core/translation.h"
#include "report_site.h"
#include "shop/cashier_movements.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;

class ShiftReport : public ReportSite {
 protected:
  // Returns an empty job for a shift that was not used, since nothing is printed then.
  PrintedJob Report(int shift, bool itemize = false, bool closing = false) {
    PrintShiftReport(DateToDayNumber({2026, 3, 14}), shift, itemize, false, closing, -1);
    return LastPrinted(kOfficePrinter);
  }
};

// Till 1 brings 30.00 and till 2 brings 20.00. Were the late 7.00 counted, the receipts would read
// 57.00.
TEST_F(ShiftReport, SumsEveryTillOfTheShiftWithinItsOwnOpening) {
  Open(1, kAna);
  clock.SetNow({2026, 3, 14}, {13, 5});
  Open(2, kRui);
  Document(kRoom, kAna, {{.product = kSoup, .qnt = 5, .price = 6.00}}, {{1, 30.00}}, 1);
  clock.SetNow({2026, 3, 14}, {14, 0});
  CloseCashier(1, kAna);
  // After its close, cashier 1's movements belong to no shift.
  Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kOther, 0, 7.00, "Late");
  Document(kTerrace, kRui, {{.product = kSoup, .qnt = 5, .price = 4.00}}, {{1, 20.00}}, 2);

  const PrintedJob report = Report(1);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report.at(0), DoubleSize("SHIFT REPORT"));
  EXPECT_TRUE(JobHas(report, "Date 14/03/2026    Shift 1"));
  EXPECT_TRUE(JobHas(report, "Open 12:00"));
  // Till 2 is still open, so the shift has no closing hour although till 1 has closed.
  EXPECT_FALSE(JobHas(report, "Close"));
  const int receipts = FindLine(report, DoubleSize("RECEIPTS       50.00"));
  ASSERT_GE(receipts, 0);
  // Searches from the receipts heading on, so that a line above it cannot match.
  EXPECT_EQ(AmountAfter(report, "SALES", receipts), "50.00");
  EXPECT_TRUE(JobHas(report, DoubleSize("ON TILL        50.00")));
}

TEST_F(ShiftReport, KeepsWhatIsOnTheTillsToTheRightWhenItsTextIsTranslatedShorter) {
  RS_dictionary dictionary;
  // The translation is two letters shorter than the original, and the line must be padded on the
  // left to keep its right edge.
  dictionary.Add("pt-PT", "ON TILL %12s", "CAIXA %12s");
  SetProgramDictionary(dictionary);
  ASSERT_TRUE(SetCurrentLanguage("pt-PT"));
  Open(1, kAna);
  Document(kRoom, kAna, {{.product = kSoup, .qnt = 5, .price = 6.00}}, {{1, 30.00}}, 1);

  ASSERT_FALSE(Report(1).empty());
  // Reads the job from the spool because the blanks before the text are what is being checked
  // here.
  const PrintedJob printed = SpooledJobs(site, kOfficePrinter, false).back();
  EXPECT_THAT(printed, Contains(EndsWith(DoubleSize("  CAIXA        30.00"))));
}

TEST_F(ShiftReport, TitlesAClosedShiftByItsEarliestOpeningAndLatestClose) {
  Open(1, kAna);
  Open(2, kRui);
  // The money enters till 2 and leaves till 1, so 15.00 appears among both the receipts and the
  // outgoings.
  Movement(kTransfer, CashierEntity::kCashier, 2, CashierEntity::kCashier, 1, 15.00, "To bar");
  clock.SetNow({2026, 3, 14}, {22, 30});
  CloseCashier(2, kRui);
  // The clock is set back on purpose, so that the later close carries the earlier hour: 21:00 is
  // expected, not 22:30.
  clock.SetNow({2026, 3, 14}, {21, 0});
  CloseCashier(1, kAna);

  const PrintedJob closed = Report(1, true);
  EXPECT_EQ(closed.at(0), DoubleSize("CLOSED SHIFT REPORT"));
  // The close with the highest number is the last, whatever its hour.
  EXPECT_TRUE(JobHas(closed, "Open 12:00   Close 21:00"));
  // A transfer between two tills of the shift leaves their sum unchanged.
  const int receipts = FindLine(closed, DoubleSize("RECEIPTS       15.00"));
  const int outgoings = FindLine(closed, DoubleSize("OUTGNG         15.00"));
  ASSERT_GE(receipts, 0);
  ASSERT_GT(outgoings, receipts);
  EXPECT_EQ(AmountAfter(closed, "To bar", receipts), "15.00");
  EXPECT_FALSE(JobHas(closed, "ON TILL"));
  // The closing flag alone changes the title; the shift and its rows are the same.
  EXPECT_EQ(Report(1, false, true).at(0), DoubleSize("SHIFT CLOSURE"));
}

TEST_F(ShiftReport, LeavesOutTillsOpenedOnAnotherShift) {
  Open(1, kAna);
  CloseCashier(1, kAna);
  // Opening the till again starts shift 2, so the sale of 2 x 1.50 = 3.00 belongs there and shift
  // 1 still reports 0.00.
  Open(1, kAna);
  Document(kRoom, kAna, {{.product = kTea, .qnt = 2, .price = 1.50}}, {{1, 3.00}});
  EXPECT_TRUE(JobHas(Report(1), DoubleSize("RECEIPTS        0.00")));
  EXPECT_TRUE(JobHas(Report(2), DoubleSize("RECEIPTS        3.00")));
  EXPECT_EQ(Report(3), PrintedJob{});
  EXPECT_THAT(Queued(), ElementsAre("Shift 3 was not used on day 14/03/2026."));
}

}  // namespace
