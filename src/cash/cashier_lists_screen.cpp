/*
 * Fills the pick lists of cashiers and clocked-in employees with encoded item codes. Neither
 * function clears the list first, so items already in it count when the result is decided.
 */
#include "cash/cashier_lists_screen.h"

#include "screen/message_dialog.h"
#include "screen/widgets/lista.h"
#include "shop/cashier_sessions.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

bool FillCashierList(Lista& list, bool closed_wanted, bool ignore_fixed) {
  const bool fixed_only = !ignore_fixed && GetTerminalConfigInt("CXFXAL") != 0;
  const int fixed = GetTerminalFixedCashier();
  for (const CashierDefinition& definition : gtrlcaix) {
    // Skips rows in the state not asked for: with closed_wanted true, an open cashier gives true
    // == true and is left out.
    if ((definition.aberta != 0) == closed_wanted) continue;
    if (fixed_only && definition.codigo != fixed) continue;
    list.AddItem(definition.dscr, CashierItemCode(definition.codigo));
  }
  if (!list.empty()) return true;
  ShowErrorDialog(ErrorType::kDatabase, closed_wanted ? "No closed cashier." : "No open cashier.");
  return false;
}

bool FillClockedInEmployeesList(Lista& list, bool warn) {
  for (const ClockInRow& row : gtrlses) {
    if (row.numero == 0) continue;
    // A clocked-in code without an employee row is still listed, under dashes, so it can be
    // selected.
    const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(row.codigo);
    list.AddItem(employee ? employee->internal_name : std::string("--------"),
                 EmployeeItemCode(row.codigo));
  }
  if (!list.empty()) return true;
  if (warn) ShowErrorDialog(ErrorType::kDatabase, "There are no employees clocked-in.");
  return false;
}
