// A site without the quick actions panel: its window is not available.

#include "cash/quick_actions_panel.h"
#include "screen/message_dialog.h"
#include "service/client_picker.h"

namespace {
void NotAvailable() { ShowWarningDialog("Not available"); }
}  // namespace

void ShowQuickActionsPanel() { NotAvailable(); }
