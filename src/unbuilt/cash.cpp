// A site without the report engine: nothing is printed or run, and its windows are not
// available.

#include "cash/cash_reports.h"
#include "cash/quick_actions_panel.h"
#include "devices/beverage_credits.h"
#include "screen/message_dialog.h"
#include "service/client_picker.h"

namespace {
void NotAvailable() { ShowWarningDialog("Not available"); }
}  // namespace

void ShowQuickActionsPanel() { NotAvailable(); }

void RunEventReports(ReportEvent, int, int, int) {}
void ReportConfigurationList() { NotAvailable(); }
std::vector<std::string> CollectDirectReportButtons() { return {}; }
void RunDirectReport(int) { NotAvailable(); }

// No beverage dispensers, so no negative credits.
bool PrintBeverageCredits() { return false; }

#include "cash/listings_dialog.h"

// Without user listings there is nothing to print of a table.
void ShowListingsDialog(const tabela&) { ShowWarningDialog("Not available"); }

// Without the financial-close module's screens, envelopes and files there is nothing to manage,
// close or export.

#include "cash/morvena_module.h"

void EnvelopeManagementScreen() { NotAvailable(); }
void EnvelopeOperationsList(std::string_view) {}
void MorvenaCloseExport() {}
void MorvenaFinancialClose(int) {}
void MorvenaConfigScreen() { NotAvailable(); }

// Without the hand-helds' functions, remote keys and text tables a function is refused, keys
// type nothing and no text goes to a hand-held.
#include "cash/handhelds/handheld_functions.h"
#include "cash/handhelds/handheld_texts.h"
#include "core/translation.h"

std::optional<RadioAnswer> FunctionRequest(const RadioRequest&, RadioPairs) {
  return RadioAnswer{TranslateText("Invalid function\aCOM"), RadioResult::kCommandError};
}
void RemoteKeys(const RadioRequest&, RadioPairs) {}
int UploadHandheldTexts(int, bool) { return 0; }
