/*
 * Checks the report on one employee's session: its titles, receipts, cancellations, offers and the
 * share of each document's payments. The fixture opens cashier 1 and clocks Ana in, so her session
 * number 1 is running when a test begins. The report is asked for in two ways: as the clock-out
 * does, which may book a charge to the employee, and as the window does, which books nothing. A
 * report that cannot be made leaves a queued message and no printed job.
 */
#include "cash/reports/session_report.h"

#include <gmock/gmock.h>

#include "cash/clock_in.h"
#include "printing/print_job.h"
#include "report_site.h"
#include "shop/cashier_movements.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Clocks in through the site's helper, which writes the rows alone. Only the first test goes
// through the program's own clock-in and clock-out.
class SessionReport : public ReportSite {
 protected:
  SessionReport() {
    Open(1, kAna);
    ClockIn(kAna, 1);
  }

  static DayNumber Today() { return DateToDayNumber({2026, 3, 14}); }

  // As the clock-out prints it: registering, on the cashier's printer.
  double ReportAtClockOut(int employee, const SessionReportBlocks& blocks = {}) {
    // With -1 for the printer, the job is looked for on the counter printer, unlike that of
    // ReportFromDialog.
    return PrintEmployeeSessionReport(Today(), employee, 1, true, blocks, nullptr, false, true, -1,
                                      0);
  }
  // As the report window prints it.
  PrintedJob ReportFromDialog(int employee, const SessionReportBlocks& blocks = {}) {
    // A refused report prints nothing, so the caller then gets an empty job.
    PrintEmployeeSessionReport(Today(), employee, 1, true, blocks, nullptr, false, false,
                               kOfficePrinter, 0);
    return LastPrinted(kOfficePrinter);
  }

  // Sets how much of an offer's price is charged, in percent, and the amount the employee may give
  // away free of charge.
  static void SetOffers(double percentage, double allowance) {
    EmployeeRow ana = *gtrlmemp.FindByKey(kAna);
    ana.perc_offer_price = percentage;
    ana.base_offer = allowance;
    ASSERT_TRUE(gtrlmemp.Update(ana));
  }
};

// Three soups given away at 4.00 make 12.00; at 100 % and less the allowance of 10.00, Eva owes
// 2.00.
TEST_F(SessionReport, ChargesOffersAboveTheAllowanceAtTheClockOut) {
  ASSERT_TRUE(SetConfigInt("GAPUR1", 1));
  EmployeeRow eva = *gtrlmemp.FindByKey(kEva);
  eva.perc_offer_price = 100;
  eva.base_offer = 10.00;
  ASSERT_TRUE(gtrlmemp.Update(eva));
  ASSERT_EQ(ClockInEmployee(kEva, 1, false, 0, 0, false), ClockInResult::kDone);
  // There are no payments because the whole value is offered, so the charge is the one transfer to
  // be found.
  Document(kRoom, kEva,
           {{.product = kSoup, .qnt = 3, .price = 4.00, .offer = 4.00, .employee = kEva}}, {});
  ASSERT_EQ(CloseEmployeeSession(kEva, false, 0, CloseMode::kManual), ClockOutResult::kDone);

  // Picks the jobs that name Eva, as the printer may hold others, and expects exactly one report
  // from the clock-out.
  const std::vector<PrintedJob> reports = JobsWith(Printed(kCounterPrinter), "Eva Mota");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].at(0), DoubleSize("SESSION REPORT"));
  EXPECT_EQ(AmountAfter(reports[0], "Offers"), "2.00");
  const std::vector<CashierMovement> charges = Movements(kTransfer);
  ASSERT_EQ(charges.size(), 1u);
  EXPECT_EQ(charges[0].credit_entity_type, CashierEntity::kOther);
  EXPECT_EQ(charges[0].credit_entity_number, 0);
  // The employee's account is on the debt side: Eva owes the amount and no cashier is touched.
  EXPECT_EQ(charges[0].debt_entity_type, CashierEntity::kEmployeeAccount);
  EXPECT_EQ(charges[0].debt_entity_number, kEva);
  EXPECT_EQ(charges[0].pay_method, kCashPayMethod);
  EXPECT_DOUBLE_EQ(charges[0].cashier_value, 2.00);
  EXPECT_EQ(charges[0].description, "Offer Eva");
}

TEST_F(SessionReport, ChargesNothingWithinTheAllowance) {
  // The offers of 3 x 4.00 = 12.00 stay below 15.00, so nothing is printed, returned or booked for
  // them.
  SetOffers(100, 15.00);
  Document(kRoom, kAna, {{.product = kSoup, .qnt = 3, .price = 4.00, .offer = 4.00}}, {});
  ClockOut(kAna);
  EXPECT_DOUBLE_EQ(ReportAtClockOut(kAna), 0);
  EXPECT_FALSE(JobHas(LastPrinted(kCounterPrinter), "Offers"));
  EXPECT_THAT(Movements(kTransfer), IsEmpty());
}

// The title depends on whether the session has a clock-out yet, so the same report is printed
// before and after it.
TEST_F(SessionReport, TitlesARunningAndAFinishedSession) {
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 2, .price = 1.00}}, {{1, 2.00}});
  const PrintedJob running = ReportFromDialog(kAna);
  ASSERT_FALSE(running.empty());
  EXPECT_EQ(running.at(0), DoubleSize("SESSION POST-REPORT"));
  EXPECT_TRUE(JobHas(running, "Ana Silva"));
  EXPECT_TRUE(JobHas(running, "14/03/2026   shift  1"));
  EXPECT_TRUE(JobHas(running, "Receipts: 12:00"));
  // While the session runs there is no clock-out hour to show.
  EXPECT_FALSE(JobHas(running, "Outgoings"));
  EXPECT_TRUE(JobHas(running, DoubleSize("INVOICED        2.00")));
  EXPECT_EQ(AmountAfter(running, "Cash"), "2.00");

  ClockOut(kAna);
  const PrintedJob finished = ReportFromDialog(kAna);
  EXPECT_EQ(finished.at(0), DoubleSize("SESSION PRE-REPORT"));
  // Both hours are 12:00 because the test never moves the clock.
  EXPECT_TRUE(JobHas(finished, "Receipts: 12:00 Outgoings: 12:00"));
  // The window's report books nothing.
  EXPECT_THAT(Movements(kTransfer), IsEmpty());
}

// Operations 2 and 3 both count as cancellations. The tea's request at 23:55 and its cancellation
// at 00:10 lie on either side of midnight and must give 15 minutes, not a negative time; the other
// line takes 40.
TEST_F(SessionReport, ListsCancellationsWithTheTimeFromRequestToCancellation) {
  Document(kRoom, kAna,
           {{.product = kTea,
             .qnt = 1,
             .price = 1.50,
             .operation = 2,
             .time = "00:10",
             .relation_time = "23:55"},
            {.product = 99,
             .qnt = 2,
             .price = 1.00,
             .operation = 3,
             .time = "12:40",
             .relation_time = "12:00"}},
           {});
  const PrintedJob detailed = ReportFromDialog(kAna, {.cancellations = true});
  const int heading = FindLine(detailed, "CANCELATIONS");
  ASSERT_GE(heading, 0);
  EXPECT_EQ(detailed.at(heading + 1), "Description    Qtd Cancel Time     Value");
  // A product that no longer exists is still listed, its quantity as a plain number.
  EXPECT_THAT(std::vector(detailed.begin() + heading + 3, detailed.begin() + heading + 5),
              ElementsAre("Tea             1 23:55 00:15      1.50",
                          "*                2 12:00 00:40      2.00"));
  // 1 x 1.50 + 2 x 1.00 = 3.50. Without the detailed block the same sum stands on a single line.
  EXPECT_EQ(AmountAfter(detailed, "Total"), "3.50");

  const PrintedJob summed = ReportFromDialog(kAna);
  EXPECT_EQ(AmountAfter(summed, "Cancelations"), "3.50");
}

// Ana and Rui each sold 15.00 of a document of 30.00, which was paid with two methods.
TEST_F(SessionReport, SharesADocumentsPaymentsByTheEmployeesPartOfIt) {
  ClockIn(kRui, 1);
  Document(kRoom, kRui,
           {{.product = kSoup, .qnt = 3, .price = 5.00, .employee = kAna},
            {.product = kSoup, .qnt = 3, .price = 5.00, .employee = kRui}},
           {{1, 20.00}, {2, 10.00}});
  const DayTables day = ReadDayTables(Today());
  // An open end takes in everything from number 1 on, as for a session still running.
  const AbsRange session{1, kOpenRangeEnd};
  PayMethodAmounts sums{};
  // By the closing employee: the document is Rui's.
  EXPECT_DOUBLE_EQ(SessionReceivedAmount(&sums, kAna, session, day), 0);
  // The sums by method are optional; a null pointer asks for the total alone.
  EXPECT_DOUBLE_EQ(SessionReceivedAmount(nullptr, kRui, session, day), 30.00);
  // From here the lines' sellers count instead of the closing employee. Ana has half the document,
  // so she gets half of each payment: 10.00 of the 20.00 and 5.00 of the 10.00.
  ASSERT_TRUE(SetConfigInt("ABREFX", 2));
  EXPECT_DOUBLE_EQ(SessionReceivedAmount(&sums, kAna, session, day), 15.00);
  EXPECT_DOUBLE_EQ(sums[1], 10.00);
  EXPECT_DOUBLE_EQ(sums[2], 5.00);
}

// Covers an unknown employee, a session number never used and a session without its clock-out. The
// queue is read after each refusal because every check expects just the one new message.
TEST_F(SessionReport, RefusesWhatItCannotReport) {
  EXPECT_EQ(ReportFromDialog(77), PrintedJob{});
  EXPECT_THAT(Queued(), ElementsAre("Unknown employee"));
  EXPECT_DOUBLE_EQ(PrintEmployeeSessionReport(Today(), kAna, 5, true, {}, nullptr, false, false,
                                              kOfficePrinter, 0),
                   0);
  EXPECT_THAT(Queued(), ElementsAre("Clock-in with number 5 for employee 1 on day 14/03/2026 "
                                    "does not exist."));
  // A session that is over but has no clock-out row.
  ClockInRow ana = *gtrlses.FindByKey(kAna);
  // ClockOut would clear the number and also log the operation. Clearing it by hand leaves the
  // session ended with nothing in the log to say when.
  ana.numero = 0;
  ASSERT_TRUE(gtrlses.Update(ana));
  EXPECT_EQ(ReportFromDialog(kAna), PrintedJob{});
  EXPECT_THAT(Queued(), ElementsAre("Clock-out not found."));
}

}  // namespace
