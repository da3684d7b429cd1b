// A sales report over a month of 30 archived days of 200 bills against reading the month's day
// files once and adding up their documents. The report opens each day's tables once and merges
// its daily result into the month's, so that its peak memory, beside it (report_month-memory),
// is about that of one day's report: each run in a process of its own.

#include <vector>

#include "archived_month.h"
#include "cash/reports/report_run.h"
#include "figure.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kDays = 30;
constexpr int kBills = 200;
const DayNumber kFirstDay = DateToDayNumber({2024, 3, 1});

constexpr std::string_view kSalesReport =
    "<report><properties><name>Sales</name></properties><parameters/><sub-reports><days>"
    "<listing>0</listing><query>Group(Select(fdocheader, total), SUM)</query>"
    "<post_process>Group(_total, SUM)</post_process>"
    "<format><all><fields><total><field>total</field></total></fields>"
    "<layout><width>40</width><fields><total><left>30</left><width>10</width></total></fields>"
    "</layout></all></format></days></sub-reports></report>";

double ReadMonth() { return ReadArchivedMonth(kFirstDay, kDays); }

const Figure kReportMonth("report_month", AtMost(3), [](std::vector<FurtherRatio>& further) {
  TemporarySite site;
  Check(RegisterTableDictionary(), "dictionary");
  gtrldata.Clear();
  Check(gtrldata.Insert({.data = kFirstDay}), "date");
  Check(gtrlmemp.Insert({.code = 1, .internal_name = "Rui"}), "employee");
  SetSessionEmployee(1, false);
  ArchiveMonth(kDays, kBills, [](int process, int) {
    Check(cashier.Insert({.doc_type = 117,
                          .doc_number = process,
                          .pay_method = 1,
                          .cashier_value = 4.5,
                          .description = "Sale"}),
          "movement");
  });
  Check(ReadMonth() == 4.5 * kDays * kBills, "read the month");
  SMLnode report;
  Check(report.ParseString(kSalesReport), "definition");
  const SMLnode data;
  ReportDayList days;
  Check(BuildReportDayList(days, kFirstDay, kFirstDay + kDays - 1) == kDays, "day list");
  // Without the right to earlier days a run would cover the business date alone.
  Check(IsOptionAllowedForEmployee(CurrentEmployee(), AccessOption::kReportPreviousDays),
        "the employee may look at earlier days");
  const auto run = [&](int covered) {
    return [&report, &data, covered] {
      Check(RunReport(&report, data, kFirstDay, kFirstDay + covered - 1, 0) == 0, "report");
    };
  };
  further.push_back({.name = "report_month-memory",
                     .ratio = PeakMemoryOfChild(run(kDays)) / PeakMemoryOfChild(run(1)),
                     .bound = AtMost(1.5)});
  return TimeRatio(
      [&] { Check(RunReport(&report, data, kFirstDay, kFirstDay + kDays - 1, 0) == 0, "report"); },
      [&] { benchmark::DoNotOptimize(ReadMonth()); });
});

}  // namespace
