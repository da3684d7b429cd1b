// The "Report List" of the cashier menu: the site's report definitions under their applications,
// the days and the printer, and for the chosen report the window of its configurations. The days
// are kept for all terminals when the window is left.

#include <vector>

#include "cash/cash_reports.h"
#include "cash/reports/report_files.h"
#include "cash/reports/select_config_dialog.h"
#include "core/text.h"
#include "devices/device_lists_screen.h"
#include "printing/system_printer.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/business_day.h"
#include "tabledb/shared_values.h"

namespace {

// A list answers its own code, so that choosing an item is never taken for a button.
enum Command : CommandCode { kPrint = 1, kChoice = 2 };
constexpr std::string_view kFirstDayValue = "REPORT_DI";
constexpr std::string_view kLastDayValue = "REPORT_DF";
// A report's row answers its entry's index times 16, plus 15; an application's heading -1.
constexpr CommandCode kRowStep = 16;
constexpr CommandCode kRowPart = 15;
constexpr CommandCode kHeading = -1;

void FillReportList(Lista& list, const std::vector<ReportListEntry>& entries) {
  list.Clear();
  std::string application;
  for (std::size_t index = 0; index < entries.size(); ++index) {
    const ReportListEntry& entry = entries[index];
    // The reports of no application stand at the head without one.
    if (!EqualsIgnoringCase(entry.application, application)) {
      list.AddItem(entry.application, kHeading);
    }
    application = entry.application;
    list.AddItem("\t" + entry.title, static_cast<CommandCode>(index) * kRowStep + kRowPart);
  }
}

}  // namespace

void ReportListDialog() {
  const std::vector<ReportListEntry> entries = ListReportFiles();
  Window window({0, 0, 44, 36}, "Report List");
  window.Centre();
  Lista reports(window, {1, 1, 42, 20}, "Available Reports", kChoice);
  reports.SetStyle(ListStyle::kTabColumns);
  Lista printers(window, {1, 22, 20, 6}, "Printer", kChoice);
  TextBox first(window, {22, 22, 10}, "Initial Date", {.format = FieldFormat::kDate});
  TextBox last(window, {33, 22, 10}, "Final Date", {.format = FieldFormat::kDate});
  Botao print(window, {31, 29, 12, 6}, "Print", kPrint, {Icon::kPrint}, key::kF2);
  FillReportList(reports, entries);
  ListDevicePrinters(printers, PrinterListing::kTicketPrinters);
  printers.SelectCode(GetSystemPrinter());
  const int kept_first = GetSharedInt(kFirstDayValue);
  first.SetDate(kept_first != 0 ? kept_first : GetLogicDate());
  last.SetDate(GetSharedInt(kLastDayValue));

  for (;;) {
    if (last.GetDate() < first.GetDate()) last.SetDate(first.GetDate());
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      break;
    }
    const CommandCode row = reports.SelectedCode();
    if (pressed != kPrint || reports.SelectedItem() == nullptr || row == kHeading) continue;
    const auto index = static_cast<std::size_t>(row / kRowStep);
    if (index >= entries.size()) continue;
    OpenReportAndSelectConfig(entries[index].path, first.GetDate(), last.GetDate(),
                              static_cast<int>(printers.SelectedCode()));
  }
  SetSharedInt(kFirstDayValue, first.GetDate(), Broadcast::kYes);
  SetSharedInt(kLastDayValue, last.GetDate(), Broadcast::kYes);
}
