// A terminal without cashiers.

#include "cash/cashier_menu.h"
#include "cash/quick_actions_panel.h"
#include "screen/message_dialog.h"

void CashierMode() { ShowWarningDialog("Not available"); }

void ShowQuickActionsPanel() { ShowWarningDialog("Not available"); }
