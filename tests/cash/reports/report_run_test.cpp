// A report run covers the days of its range, merging each daily sub-report's days, and prints the
// document on the printer it is given.

#include "cash/reports/report_run.h"

#include <gmock/gmock.h>

#include <cctype>

#include "core/format.h"
#include "devices/device_config.h"
#include "interfaces/day_close_export.h"
#include "printing/print_job_send.h"
#include "report_site.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const DayNumber kDecember18 = DateToDayNumber({2013, 12, 18});

// One sub-report that sums each day's documents, whose days are listed by the merge and added up
// at the end; the sum is printed in columns 30 to 39.
constexpr std::string_view kDailyTotals =
    "<report><properties><name>Totals</name></properties><parameters/><sub-reports><days>"
    "<listing>0</listing><query>Group(Select(fdocheader, total), SUM)</query>%s"
    "<format><all><fields><total><field>total</field></total></fields>"
    "<layout><width>40</width><fields><total><left>30</left><width>10</width></total></fields>"
    "</layout></all></format></days></sub-reports></report>";

SMLnode Definition(std::string_view text) {
  SMLnode report;
  EXPECT_TRUE(report.ParseString(text));
  return report;
}

class ReportRun : public ReportSite {
 protected:
  ReportRun() {
    gtrldata.Clear();
    EXPECT_TRUE(gtrldata.Insert({.data = kDecember18}));
    SetSessionEmployee(kAna, false);
  }

  // A day whose one document has that total, closed and archived; the business date moves on.
  void ArchivedDay(double total) {
    Document(kRoom, kAna, {{.product = kCoffee, .qnt = 1, .price = total}}, {{1, total}});
    ASSERT_TRUE(ExportDayArchives([](std::string_view) { return false; }));
    ASSERT_EQ(SetLogicDate(GetLogicDate() + 1), SetLogicDateResult::kSet);
  }

  // The sums printed by the report, in order, without the currency's sign.
  static PrintedJob Sums(const PrintedJob& job) {
    PrintedJob sums;
    for (const std::string& line : job) {
      const std::string amount = line.substr(0, line.find(' '));
      if (!amount.empty() && std::isdigit(static_cast<unsigned char>(amount[0])) &&
          amount.find('.') != std::string::npos && amount.find('/') == std::string::npos) {
        sums.push_back(amount);
      }
    }
    return sums;
  }

  const SMLnode summed =
      Definition(Format(kDailyTotals, "<post_process>Group(_total, SUM)</post_process>"));
  const SMLnode data{};
};

TEST_F(ReportRun, ADailySubReportMergesItsDaysAndItsPostProcessAddsThemUp) {
  ArchivedDay(100.00);
  ArchivedDay(250.00);
  EXPECT_EQ(RunReport(&summed, data, kDecember18, kDecember18 + 1, kOfficePrinter), 0);
  const PrintedJob job = LastPrinted(kOfficePrinter);
  EXPECT_THAT(Sums(job), ElementsAre("350.00")) << testing::PrintToString(job);
  EXPECT_TRUE(JobHas(job, "18/12/2013")) << testing::PrintToString(job);

  // Without the post-process the merge lists the days, and the level prints the last of them.
  const SMLnode listed = Definition(Format(kDailyTotals, ""));
  EXPECT_EQ(RunReport(&listed, data, kDecember18, kDecember18 + 1, kOfficePrinter), 0);
  EXPECT_THAT(Sums(LastPrinted(kOfficePrinter)), ElementsAre("250.00"));

  // A daily query's result is there for the sub-reports of its day, by the query's name.
  std::string text = Format(kDailyTotals, "<post_process>Group(_total, SUM)</post_process>");
  text.replace(text.find("Select(fdocheader, total)"), 25, "day_totals");
  text.insert(text.find("<sub-reports>"),
              "<global_daily_queries><day_totals>Select(fdocheader, total)</day_totals>"
              "</global_daily_queries>");
  const SMLnode shared = Definition(text);
  EXPECT_EQ(RunReport(&shared, data, kDecember18, kDecember18 + 1, kOfficePrinter), 0);
  EXPECT_THAT(Sums(LastPrinted(kOfficePrinter)), ElementsAre("350.00"));
}

TEST_F(ReportRun, AMonthOfArchivedDaysAddsUpToTheSumOfItsDocuments) {
  constexpr int kDays = 30;
  constexpr int kBills = 200;
  std::int64_t cents = 0;
  for (int day = 0; day < kDays; ++day) {
    for (int bill = 0; bill < kBills; ++bill) {
      // From 1.00 to 20.99, so that the days differ.
      const int price = 100 + (day * 37 + bill * 13) % 2000;
      cents += price;
      ASSERT_TRUE(fdocheader.Insert({.process = next_process,
                                     .doc_date = GetLogicDate(),
                                     .doc_type = 1,
                                     .doc_number = next_process,
                                     .total = price / 100.0}));
      ++next_process;
    }
    ArchivedDay(1.00);
    cents += 100;
  }
  EXPECT_EQ(RunReport(&summed, data, kDecember18, kDecember18 + kDays - 1, kOfficePrinter), 0);
  EXPECT_THAT(Sums(LastPrinted(kOfficePrinter)),
              ElementsAre(Format("%d.%02d", cents / 100, cents % 100)));
}

TEST_F(ReportRun, WithoutTheRightToEarlierDaysAPersonSeesTheBusinessDateButAnEventItsOwnDay) {
  ArchivedDay(100.00);
  Document(kRoom, kAna, {{.product = kCoffee, .qnt = 1, .price = 7.00}}, {{1, 7.00}});
  ASSERT_TRUE(gtrlaccs.Insert({.group_code = 1, .access_id = 528, .allow = 0}));
  EXPECT_EQ(RunReport(&summed, data, kDecember18, kDecember18, kOfficePrinter), 0);
  EXPECT_THAT(Sums(LastPrinted(kOfficePrinter)), ElementsAre("7.00"));
  EXPECT_EQ(RunReport(&summed, data, kDecember18, kDecember18, kOfficePrinter, ReportRange::kEvent),
            0);
  EXPECT_THAT(Sums(LastPrinted(kOfficePrinter)), ElementsAre("100.00"));
}

TEST_F(ReportRun, ASubReportWithoutListingLeafRunsOnceAndSeesTheRangeAsDayNumbers) {
  // The range's days as the queries see them, and each day processed, in columns 0 and 10.
  constexpr std::string_view kRange =
      "<report><parameters/><sub-reports><range>%s"
      "<query>AddRecord(Unite(Field(a, N, 0, 9, 0), Field(b, N, 0, 9, 0)), %s)</query>"
      "<format><all><fields><a><field>a</field><format>I</format><break>1</break></a>"
      "<b><field>b</field><format>I</format></b></fields><layout><fields>"
      "<a><left>0</left><width>9</width></a><b><left>10</left><width>9</width></b>"
      "</fields></layout></all></format></range></sub-reports></report>";
  ArchivedDay(100.00);
  const SMLnode once = Definition(Format(kRange, "", "date_start, date_end"));
  ASSERT_EQ(RunReport(&once, data, kDecember18, kDecember18 + 1, kOfficePrinter), 0);
  const PrintedJob range = LastPrinted(kOfficePrinter);
  EXPECT_TRUE(JobHas(range, Format("%-10d%d", kDecember18, kDecember18 + 1)))
      << testing::PrintToString(range);

  const SMLnode daily =
      Definition(Format(kRange, "<listing>0</listing>", "date_current, date_start"));
  ASSERT_EQ(RunReport(&daily, data, kDecember18, kDecember18 + 1, kOfficePrinter), 0);
  const PrintedJob job = LastPrinted(kOfficePrinter);
  EXPECT_TRUE(JobHas(job, Format("%-10d%d", kDecember18, kDecember18)))
      << testing::PrintToString(job);
  EXPECT_TRUE(JobHas(job, Format("%-10d%d", kDecember18 + 1, kDecember18)))
      << testing::PrintToString(job);
}

TEST_F(ReportRun, ATooLongRangeOrAReportWithoutSubReportsPrintsNothing) {
  ArchivedDay(100.00);
  EXPECT_EQ(RunReport(&summed, data, kDecember18, kDecember18 + 3651, kOfficePrinter), -1);
  EXPECT_THAT(Queued(), ElementsAre("Range too large!"));
  const SMLnode empty = Definition("<report><parameters/></report>");
  EXPECT_EQ(RunReport(&empty, data, kDecember18, kDecember18, kOfficePrinter), -1);
  EXPECT_THAT(Queued(), ElementsAre("The report file doesn't contain a sub-report section."));
  EXPECT_EQ(RunReport(nullptr, data, kDecember18, kDecember18, kOfficePrinter), -1);
  EXPECT_THAT(LastPrinted(kOfficePrinter), IsEmpty());
}

TEST_F(ReportRun, TheDayListMarksTheDaysWithoutRecords) {
  ArchivedDay(100.00);
  const DayNumber today = kDecember18 + 1;
  ReportDayList days;
  EXPECT_EQ(BuildReportDayList(days, kDecember18, today + 1), 2);
  EXPECT_THAT(days, ElementsAre(kDecember18, today, -(today + 1)));
  // Backwards is the first day alone.
  EXPECT_EQ(BuildReportDayList(days, today, kDecember18), 1);
  EXPECT_THAT(days, ElementsAre(today));
  // Without records at all, the first day follows as one with records.
  EXPECT_EQ(BuildReportDayList(days, today + 1, today + 2), 0);
  EXPECT_THAT(days, ElementsAre(-(today + 1), -(today + 2), today + 1));
  // Ten years are the most.
  EXPECT_EQ(BuildReportDayList(days, today + 1, today + 3651), 0);
  EXPECT_EQ(days.size(), 3652u);
  EXPECT_EQ(BuildReportDayList(days, today, today + 3651), -1);
  EXPECT_THAT(Queued(), ElementsAre("Range too large!"));
}

TEST_F(ReportRun, TheDocumentIsAsWideAsThePrintersColumns) {
  EXPECT_EQ(GetPrinterColumns(0), 40);
  EXPECT_EQ(GetPrinterColumns(kOfficePrinter), 40);
  FindDeviceInfo(PrinterInstance(kOfficePrinter))->SetInt("COLUMNS", 56);
  EXPECT_EQ(GetPrinterColumns(kOfficePrinter), 56);
}

}  // namespace
