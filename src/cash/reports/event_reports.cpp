// The saved configurations that ask to be printed when a day, a shift, a cashier or a session
// closes.

#include <array>
#include <string_view>

#include "cash/cash_reports.h"
#include "cash/reports/report_configurations.h"
#include "cash/reports/report_parameters.h"
#include "cash/reports/report_run.h"
#include "printing/system_printer.h"
#include "shop/business_day.h"

namespace {

// The leaves of `data` that receive the event's two values, when the report declares them.
struct EventValueLeaves {
  std::string_view first;
  std::string_view second;
};
constexpr std::array<EventValueLeaves, 4> kEventValueLeaves = {{
    {{}, {}},
    {"_shift", {}},
    {"_shift", "_cashier"},
    {"_employee", "_number"},
}};

void SetExistingLeaf(SMLnode& data, std::string_view leaf, int value) {
  if (leaf.empty()) return;
  if (SMLnode* found = data.FindChild(leaf); found != nullptr && !found->is_element()) {
    found->SetText(std::to_string(value));
  }
}

}  // namespace

void RunEventReports(ReportEvent event, int first, int second, DayNumber day) {
  const auto index = static_cast<std::size_t>(event);
  const std::string_view flag = kReportEventFlags[index].leaf;
  const EventValueLeaves& leaves = kEventValueLeaves[index];
  // The day close passes the day it closed: the business date has moved on by then.
  if (day < 0) day = GetLogicDate();
  ForEachFlaggedConfiguration(flag, [&](const SMLnode& report, SMLnode& configuration) {
    SMLnode& data = ReportConfigurationData(configuration);
    SetExistingLeaf(data, leaves.first, first);
    SetExistingLeaf(data, leaves.second, second);
    // A report that fails has said why; the next ones print all the same.
    static_cast<void>(RunReport(&report, data, day, day, GetSystemPrinter(), ReportRange::kEvent));
  });
}
