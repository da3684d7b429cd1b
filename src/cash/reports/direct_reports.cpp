// The direct report buttons of the cashier menu: saved configurations that ask for one, each run
// on its own copy of the configuration's values.

#include "cash/cash_reports.h"
#include "cash/reports/report_configurations.h"
#include "cash/reports/report_definition.h"
#include "cash/reports/report_parameters.h"
#include "cash/reports/report_parameters_dialog.h"
#include "cash/reports/report_run.h"
#include "core/translation.h"

namespace {

constexpr std::string_view kDirectButtonFlag = kReportEventFlags[4].leaf;

}  // namespace

DirectReportButtons CollectDirectReportButtons() {
  DirectReportButtons buttons;
  ForEachFlaggedConfiguration(
      kDirectButtonFlag, [&](const SMLnode& report, SMLnode& configuration) {
        const std::string name = ReportConfigurationName(configuration);
        buttons.captions.push_back(name.empty() ? TranslateText("report") : name);
        buttons.tags.push_back({.report = report, .data = ReportConfigurationData(configuration)});
      });
  return buttons;
}

void RunDirectReport(direct_tag& tag) {
  const ReportDictionaryScope dictionary(tag.report);
  ReportRunRequest run;
  if (ReportParametersDialog(tag.report, tag.data, &run) != ReportDataAnswer::kOk) return;
  static_cast<void>(RunReport(&tag.report, tag.data, run.first_day, run.last_day, run.printer));
}
