// A site without the quick actions panel: its window is not available.

#include "cash/quick_actions_panel.h"
#include "devices/beverage_credits.h"
#include "screen/message_dialog.h"
#include "service/client_picker.h"

namespace {
void NotAvailable() { ShowWarningDialog("Not available"); }
}  // namespace

void ShowQuickActionsPanel() { NotAvailable(); }

// No beverage dispensers, so no negative credits.
bool PrintBeverageCredits() { return false; }

// Without the financial-close module's screens, envelopes and files there is nothing to manage,
// close or export.

#include "cash/morvena_module.h"

void EnvelopeManagementScreen() { NotAvailable(); }
void EnvelopeOperationsList(std::string_view) {}
void MorvenaCloseExport() {}
void MorvenaFinancialClose(int) {}
void MorvenaConfigScreen() { NotAvailable(); }
