// A site without the cash reports and the report engine: nothing is printed or run, and their
// windows are not available.

#include "backoffice/site/cash_options_screens.h"
#include "cash/cash_reports.h"
#include "cash/quick_actions_panel.h"
#include "devices/beverage_credits.h"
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
void DailyReportDialog() { NotAvailable(); }
void ReportConfigurationList() { NotAvailable(); }
void StatisticsCharts() { NotAvailable(); }
void ConsultRegistersScreen() { NotAvailable(); }
std::vector<std::string> CollectDirectReportButtons() { return {}; }
void RunDirectReport(int) { NotAvailable(); }

// Without the daily report none is printed at the day close.
void PrintDayCloseDailyReport(DayNumber, int, int, bool, bool) {}

// No beverage dispensers, so no negative credits.
bool PrintBeverageCredits() { return false; }

void TillDocumentExclusionsScreen() { NotAvailable(); }
void AutomaticReportsConfigScreen() { NotAvailable(); }
void CashierOptionsConfigScreen() { NotAvailable(); }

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

// Without the financial-close module's screens, envelopes and files there is nothing to manage,
// close or export.

#include "cash/morvena_module.h"

void EnvelopeManagementScreen() { NotAvailable(); }
void EnvelopeOperationsList(std::string_view) {}
void MorvenaCloseExport() {}
void MorvenaFinancialClose(int) {}
void MorvenaConfigScreen() { NotAvailable(); }
