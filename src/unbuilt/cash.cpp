// A site without the cash reports, the report engine, the day close, the records of past days and
// the built-in modules: nothing is printed or run, and their windows are not available.

#include "backoffice/site/cash_options_screens.h"
#include "cash/cash_reports.h"
#include "cash/day_close.h"
#include "cash/quick_actions_panel.h"
#include "devices/beverage_credits.h"
#include "interfaces/external_modules.h"
#include "screen/message_dialog.h"
#include "service/client_picker.h"

namespace {
void NotAvailable() { ShowWarningDialog("Not available"); }
}  // namespace

void ShowQuickActionsPanel() { NotAvailable(); }

// Without session reports a session has no balance to book.
double PrintEmployeeSessionReport(DayNumber, int, int, bool, const SessionReportBlocks&, bool,
                                  int) {
  return 0;
}
void PrintCashierReport(DayNumber, int, int, bool, bool, bool) {}
void PrintActualValues(int, bool, int) {}
void PrintShiftReport(DayNumber, int, bool, bool) {}
void PrintAllSessionsReport(DayNumber, int, const SessionReportBlocks&, bool) {}
void RunEventReports(ReportEvent, int, int, int) {}
void SessionReportDialog() { NotAvailable(); }
void CashierReportDialog() { NotAvailable(); }
void ShiftReportDialog() { NotAvailable(); }
void DailyReportDialog() { NotAvailable(); }
void ReportConfigurationList() { NotAvailable(); }
void StatisticsCharts() { NotAvailable(); }
void ConsultRegistersScreen() { NotAvailable(); }
std::vector<std::string> CollectDirectReportButtons() { return {}; }
void RunDirectReport(int) { NotAvailable(); }

// The day stays open.
void CloseDay(int, CloseMode) { NotAvailable(); }

// No beverage dispensers, so no negative credits.
bool PrintBeverageCredits() { return false; }

// No built-in modules.
std::string ExternalModulesGetCashierText() { return {}; }
void ExternalModulesCashierMenu() {}
void ExternalModulesShiftClose(int) {}

void TillDocumentExclusionsScreen() { NotAvailable(); }
void AutomaticReportsConfigScreen() { NotAvailable(); }
void CashierOptionsConfigScreen() { NotAvailable(); }

// Without readable day archives, a closed day's tables are not known.

#include "cash/daily_records.h"

std::unique_ptr<DailyRecords> OpenArchivedRecords(DayNumber) { return nullptr; }

#include "cash/listings_dialog.h"

// Without user listings there is nothing to print of a table.
void ShowListingsDialog(const tabela&) { ShowWarningDialog("Not available"); }

// Without the consultation of records there is no document to browse.

#include "cash/consult_records_screen.h"

void ConsultRecordsScreen(int) { ShowWarningDialog("Not available"); }

// Without the records of past days no document can be chosen.

#include "cash/past_day_document_dialog.h"

bool SelectDocumentOfPastDay(Mesa&, std::string_view, std::string&, std::string&, int, int&) {
  return false;
}
