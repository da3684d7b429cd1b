/*
 * Finds the cashier that owns the drawer named by GAVETA, records the opening against the
 * employee's clock-in when both are known, and then opens the drawer through the audited call
 * whether or not anything was recorded.
 */
#include "cash/cash_drawer.h"

#include "shop/cashier_movements.h"
#include "shop/cashier_sessions.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"

bool OpenCashDrawer(int employee) {
  const int drawer = GetTerminalConfigInt("GAVETA", 0);
  if (drawer == 0) return false;
  std::optional<CashierDefinition> cashier;
  for (const CashierDefinition& row : gtrlcaix.Rows()) {
    if (row.gaveta == drawer) {
      cashier = row;
      break;
    }
  }
  if (employee > 0 && cashier) {
    const std::optional<ClockInRow> clock_in = gtrlses.FindByKey(employee);
    if (clock_in && clock_in->numero != 0) {
      // The result is dropped, so it has no say in whether the drawer opens.
      static_cast<void>(
          RegisterSessionOperation({.cashier_code = cashier->codigo,
                                    .shift_number = clock_in->numero,
                                    .operation_type = SessionOperationType::kDrawerOpened,
                                    .employee_code = employee}));
    }
  }
  // Cashier code 0 stands for a drawer that no row of gtrlcaix claims.
  return OpenDrawerWithAudit(cashier ? cashier->codigo : 0, drawer, employee, false);
}
