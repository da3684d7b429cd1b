// The reports that a new site prints at its day close: the day's sales by family and by payment
// method, and what each till received. Their figures are the day's documents'.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cash/cash_reports.h"
#include "cash/reports/report_definition.h"
#include "cash/reports/report_run.h"
#include "core/error_queue.h"
#include "interfaces/day_close_export.h"
#include "report_site.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "support/paths.h"
#include "tabledb/dictionary/documents.h"

namespace {

using testing::ElementsAre;

const DayNumber kDecember18 = DateToDayNumber({2013, 12, 18});

// A printed line of a label and an amount that ends in column 40.
std::string Row(std::string_view label, std::string_view amount) {
  std::string line(label);
  line.resize(40 - amount.size(), ' ');
  return line + std::string(amount);
}

// The same under a heading, two columns in: lines are read without their leading blanks.
std::string Inner(std::string_view label, std::string_view amount) {
  return Row("  " + std::string(label), amount).substr(2);
}

class StarterReports : public ReportSite {
 protected:
  StarterReports() {
    gtrldata.Clear();
    EXPECT_TRUE(gtrldata.Insert({.data = kDecember18}));
    SetSessionEmployee(kAna, false);
    const std::filesystem::path starter =
        std::filesystem::path(SourceFolder()) / "assets/starter/files/reports";
    for (const auto& entry : std::filesystem::directory_iterator(starter)) {
      site.Write("files/reports/" + entry.path().filename().string(), ReadWholeFile(entry.path()));
    }
  }

  static std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  // Two bills paid in cash at the main till and by card at the bar, and a cancelled one.
  void Bills() {
    Document(kRoom, kAna,
             {{.product = kCoffee, .qnt = 2, .price = 1.00},
              {.product = kSoup, .qnt = 1, .price = 4.00, .discount = 0.50}},
             {{1, 5.50}});
    Document(kTerrace, kAna, {{.product = kTea, .qnt = 1, .price = 1.50}}, {{2, 1.50}}, 2);
    const int cancelled = Document(kRoom, kAna, {{.product = kSoup, .qnt = 2, .price = 4.00}}, {});
    DocumentHeaderRow header = *fdocheader.FindByKey(cancelled);
    header.canceled = true;
    ASSERT_TRUE(fdocheader.Update(header));
  }

  // The report's lines from its first heading on.
  static std::vector<std::string> Body(const PrintedJob& job, std::string_view heading) {
    const int at = FindLine(job, std::string(heading));
    EXPECT_GE(at, 0) << testing::PrintToString(job);
    if (at < 0) return {};
    return {job.begin() + at, job.end()};
  }
};

TEST_F(StarterReports, TheDayClosePrintsTheDaysSalesAndTillsAddingUpToItsDocuments) {
  Bills();
  RunEventReports(ReportEvent::kDayClose, 0, 0);
  EXPECT_THAT(Queued(), testing::IsEmpty());
  const std::vector<PrintedJob> jobs = Printed(kOfficePrinter);
  ASSERT_EQ(jobs.size(), 2u) << testing::PrintToString(jobs);
  // In the folder's order: the day's sales, then the tills.
  EXPECT_THAT(Body(jobs[0], "SALES BY FAMILY"),
              testing::IsSupersetOf(std::vector<std::string>{
                  Row("Dishes", "3.50"), Row("Hot drinks", "3.50"), Row("Total", "7.00"),
                  "PAYMENTS", Row("Card", "1.50"), Row("Cash", "5.50")}))
      << testing::PrintToString(jobs[0]);
  const std::vector<std::string> sales = Body(jobs[0], "SALES BY FAMILY");
  EXPECT_EQ(std::ranges::count(sales, Row("Total", "7.00")), 2) << testing::PrintToString(sales);
  EXPECT_THAT(Body(jobs[1], "RECEIVED BY TILL"),
              testing::IsSupersetOf(std::vector<std::string>{
                  Row("Main", "5.50"), Inner("Cash", "5.50"), Row("Bar", "1.50"),
                  Inner("Card", "1.50"), Row("Total", "7.00")}))
      << testing::PrintToString(jobs[1]);
}

TEST_F(StarterReports, OverSeveralDaysTheFamiliesAndMethodsAddUpOnce) {
  Bills();
  ASSERT_TRUE(ExportDayArchives([](std::string_view) { return false; }));
  ASSERT_EQ(SetLogicDate(GetLogicDate() + 1), SetLogicDateResult::kSet);
  Bills();
  const SMLnode report = LoadReportFile("files/reports/day-sales.rtm");
  ASSERT_EQ(RunReport(&report, SMLnode("data"), kDecember18, kDecember18 + 1, kOfficePrinter), 0);
  const std::vector<std::string> sales = Body(LastPrinted(kOfficePrinter), "SALES BY FAMILY");
  EXPECT_THAT(sales, testing::IsSupersetOf(
                         std::vector<std::string>{Row("Dishes", "7.00"), Row("Hot drinks", "7.00"),
                                                  Row("Card", "3.00"), Row("Cash", "11.00")}))
      << testing::PrintToString(sales);
  EXPECT_EQ(std::ranges::count(sales, Row("Total", "14.00")), 2) << testing::PrintToString(sales);
}

}  // namespace
