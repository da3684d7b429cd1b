// A terminal without cashiers.

#include "cash/cashier_menu.h"
#include "screen/message_dialog.h"

void CashierMode() { ShowWarningDialog("Not available"); }
