#pragma once

// The windows that open, close and move cashiers between shifts, and the count at a close.

#include <optional>

#include "cash/day_close.h"
#include "shop/cashier_movements.h"

void CashierOpeningDialog(int employee);
// True when a cashier was closed. With `fast` nothing is asked: the first listed cashier closes
// with the amount shown for it.
bool CashierCloseDialog(int employee, bool fast, CloseMode mode);
void ShiftTransferDialog(int employee);
// The values counted in each pay method; nothing when cancelled.
std::optional<PayMethodAmounts> EnterCountedValues(int employee, int cashier,
                                                   std::string_view title);
// Counts and withdraws as the settings ask (refused in an automatic close, skipped in a forced
// one), then moves the money out, closing the cashier or, with a new shift, moving it there;
// true when done. A refusal leaves the cashier as it was.
bool CloseCashierValues(int cashier, double transport, std::optional<int> new_shift, int employee,
                        CloseMode mode);
