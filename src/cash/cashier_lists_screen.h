#pragma once

// The lists of cashiers and of clocked-in employees that the cash windows offer. An item's code is
// the cashier (or the table) x 16 + 15, or the employee x 16 + 14; divide the selected code by 16.

class Lista;

inline constexpr int kListCodeStep = 16;
// The code of the lists whose items carry their own codes, so that a choice ends no window.
inline constexpr int kListPressed = 90;
inline constexpr int CashierItemCode(int cashier) { return cashier * kListCodeStep + 15; }
inline constexpr int EmployeeItemCode(int employee) { return employee * kListCodeStep + 14; }
inline constexpr int TableItemCode(int table) { return table * kListCodeStep + 15; }
inline constexpr int CodeOfItem(int item_code) { return item_code / kListCodeStep; }

// The closed cashiers, or the open ones, in table order; only the terminal's fixed one when CXFXAL
// says so, unless `ignore_fixed`. False, with the error shown, when the list stays empty.
bool FillCashierList(Lista& list, bool closed_wanted, bool ignore_fixed);
// Everybody clocked in, by the order of `gtrlses`. False when empty; the error is shown when
// `warn`.
bool FillClockedInEmployeesList(Lista& list, bool warn);
