// A terminal without cashiers.

#include "cash/cashier_menu.h"
#include "cash/cashier_movements.h"
#include "cash/quick_actions_panel.h"
#include "screen/message_dialog.h"

void CashierMode() { ShowWarningDialog("Not available"); }

void ShowQuickActionsPanel() { ShowWarningDialog("Not available"); }

// A site without drawer devices opens none.
bool OpenDrawerWithAudit(int, int, int, bool) { return false; }

// A site that cannot print cash coupons yet prints none.
void PrintMovementCoupon(const CashierMovement&, std::string_view) {}

// Without readable day archives, a closed day's tables are not known.

#include "cash/daily_records.h"

std::unique_ptr<DailyRecords> OpenArchivedRecords(DayNumber) { return nullptr; }
