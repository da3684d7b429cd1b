/*
 * Prints the daily report and the report of all sessions and checks the job that arrives at the
 * office printer. The daily tests vary the title, the template lines and the handling of external
 * records. The session tests open a till, clock employees in and out, and check who is listed and
 * from which moment. The last test calls the search for the latest opening directly, on rows built
 * in memory.
 */
#include "cash/reports/daily_report.h"

#include <gmock/gmock.h>

#include "cash/reports/all_sessions_report.h"
#include "printing/print_templates.h"
#include "report_site.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::ElementsAre;

class DailyReport : public ReportSite {
 protected:
  static DayNumber Today() { return DateToDayNumber({2026, 3, 14}); }

  // The day stays open in these tests, so the final flag alone changes the title from PRE-REPORT
  // to REPORT.
  PrintedJob Report(bool final = false) {
    PrintDailyReport(Today(), {.levels = 1}, final, -1);
    return LastPrinted(kOfficePrinter);
  }
};

TEST_F(DailyReport, TitlesTheOpenDayAPreReportBetweenTheTemplatesLines) {
  PrintTemplates = {{.key = TemplateKey(kDailyReportTemplate, 0),
                     .header = {"Gastrel Bistro"},
                     .footer = {"Thank you"}}};
  Document(kRoom, kAna, {{.product = kTea, .qnt = 2, .price = 1.50}}, {{1, 3.00}});
  const PrintedJob report = Report();
  ASSERT_GE(report.size(), 6u);
  EXPECT_EQ(report.at(0), "Gastrel Bistro");
  EXPECT_THAT(std::vector(report.begin() + 1, report.begin() + 5),
              ElementsAre(DoubleSize("PRE-REPORT"), DoubleSize("OF DAY"), std::string(40, '-'),
                          "day 14/03/2026"));
  EXPECT_EQ(AmountAfter(report, "TOTAL NET TOTALS"), "3.00");
  EXPECT_EQ(report.back(), "Thank you");
  EXPECT_FALSE(JobHas(report, "Records treated with external software:"));
  EXPECT_EQ(Report(true).at(1), DoubleSize("REPORT"));
}

TEST_F(DailyReport, ReportsTheExternalRecordsApartWhenAnAreaKeepsThem) {
  Document(kRoom, kAna, {{.product = kTea, .qnt = 2, .price = 1.50}}, {{1, 3.00}});
  // The trailing 8 is what makes this document an external record; the tea above is booked without
  // it.
  Document(kTerrace, kAna, {{.product = kSoup, .qnt = 1, .price = 4.00}}, {{1, 4.00}}, 1, 8);
  // Without an area that keeps them, such records are in no total.
  PrintedJob report = Report();
  EXPECT_EQ(AmountAfter(report, "TOTAL NET TOTALS"), "3.00");
  EXPECT_FALSE(JobHas(report, "4.00"));

  // The row is copied, changed and written back; the option counts from the Update on, so the
  // second report differs from the first.
  AreaRow terrace = *gtrltloc.FindByKey(kTerrace);
  terrace.mloc_autf.Set(AreaOption::kExternalSoftwareRecords);
  ASSERT_TRUE(gtrltloc.Update(terrace));
  report = Report();
  const int external = FindLine(report, "Records treated with external software:");
  ASSERT_GE(external, 0);
  EXPECT_EQ(AmountAfter(report, "TOTAL NET TOTALS"), "3.00");
  // The ordinary total comes first in the job, so the search starts at the external heading to
  // reach the second one: 4.00, apart from the 3.00.
  EXPECT_EQ(AmountAfter(report, "TOTAL NET TOTALS", external), "4.00");
  // The external records have no tax table of their own.
  EXPECT_EQ(FindLine(report, "TAX TABLE", external), -1);
}

class AllSessionsReport : public ReportSite {
 protected:
  // Without all_cashiers, cashier_code names the one till to report. A requesting code of 0 stands
  // for no employee.
  PrintedJob Report(int requesting, bool all_cashiers = true, int cashier_code = 0) {
    PrintAllSessionsReport(DateToDayNumber({2026, 3, 14}), {}, -1, requesting, all_cashiers,
                           cashier_code);
    return LastPrinted(kOfficePrinter);
  }
};

TEST_F(AllSessionsReport, PrintsEverySessionMarkingTheRunningOnes) {
  Open(1, kAna);
  ClockIn(kAna, 1);
  ClockIn(kRui, 1);
  Document(kRoom, kAna, {{.product = kTea, .qnt = 2, .price = 1.50}}, {{1, 3.00}});
  // Ana's session ends here while Rui's goes on, so his line alone carries the star.
  ClockOut(kAna);
  const PrintedJob report = Report(0);
  EXPECT_THAT(std::vector(report.begin(), report.begin() + 2),
              ElementsAre(DoubleSize("ALL SESSIONS"), DoubleSize("REPORT")));
  const int ana = FindLine(report, DoubleSize("Ana               1"));
  const int rui = FindLine(report, DoubleSize("*Rui               1"));
  ASSERT_GE(ana, 0);
  ASSERT_GT(rui, ana);
  // An ended session shows two times, a running one just the first.
  EXPECT_EQ(report.at(ana + 1), "Receipts: 12:00 Outgoings: 12:00");
  EXPECT_EQ(report.at(rui + 1), "Receipts: 12:00");
  EXPECT_EQ(AmountAfter(report, "Received", ana), "3.00");
  EXPECT_EQ(AmountAfter(report, "Received", rui), "0.00");
}

TEST_F(AllSessionsReport, ShowsOneCashierSinceItsLatestOpening) {
  Open(1, kAna);
  ClockIn(kAna, 1);
  ClockOut(kAna);
  CloseCashier(1, kAna);
  // Ana's session lies before this second opening. The report for cashier 1 starts here and leaves
  // her out, while the report on all cashiers still lists her.
  Open(1, kAna);
  ClockIn(kRui, 1);
  const PrintedJob report = Report(0, false, 1);
  EXPECT_FALSE(JobHas(report, DoubleSize("Ana")));
  EXPECT_TRUE(JobHas(report, DoubleSize("*Rui               1")));
  EXPECT_TRUE(JobHas(Report(0), DoubleSize("Ana               1")));
}

TEST_F(AllSessionsReport, HidesTheAskersOwnSessionWithoutTheRightToSeeIt) {
  // Ana asks for the report herself. With this right denied to group 1 her own running session is
  // left out, and Rui's stays.
  gtrlaccs.Insert({.group_code = 1, .access_id = 521, .allow = 0});
  Open(1, kAna);
  ClockIn(kAna, 1);
  ClockIn(kRui, 1);
  const PrintedJob report = Report(kAna);
  EXPECT_FALSE(JobHas(report, DoubleSize("*Ana")));
  EXPECT_TRUE(JobHas(report, DoubleSize("*Rui               1")));
}

TEST(LastCashierOpening, IsThePositionOfTheLatestOpening) {
  using enum SessionOperationType;
  const auto rows = [](std::vector<SessionOperationType> types) {
    std::vector<SessionOperation> made;
    for (const SessionOperationType type : types) {
      // The size is read before the row is added, so the numbers run 1, 2, 3 in the order of the
      // list.
      made.push_back({.abs_number = static_cast<int>(made.size()) + 1, .operation_type = type});
    }
    return made;
  };
  EXPECT_EQ(FindLastCashierOpening({}), 0);
  // Position 0 is also the answer when there is no opening at all, so a caller can't tell that
  // case from an opening in the first row.
  EXPECT_EQ(FindLastCashierOpening(rows({kClockIn, kClockOut})), 0);
  EXPECT_EQ(FindLastCashierOpening(rows({kCashierOpened, kClockIn})), 0);
  // The openings are at positions 0 and 3, counted from zero, and the later one wins.
  EXPECT_EQ(FindLastCashierOpening(
                rows({kCashierOpened, kClockIn, kCashierClosed, kCashierOpened, kClockIn})),
            3);
}

}  // namespace
