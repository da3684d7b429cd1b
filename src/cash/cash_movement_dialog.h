#pragma once

// The windows that move money into or out of a cashier outside sales: funds, purchases and plain
// withdrawals, and loans to and from employees.

#include <string_view>

#include "tabledb/dictionary/cash.h"

// The cashier receives from the other side when `receipt`, else gives to it.
void CashMovementDialog(int help_topic, std::string_view title, std::string_view value_caption,
                        bool receipt, CashierEntity other_type, int other_number);
// A loan brings an employee's money into the cashier; a coupon gives him the cashier's.
void LoanDialog(bool loan);

enum class TillCheckMessage { kHidesBalance, kShowsBalance };
// False, with the error shown, when the giving cashier holds less than the movement moves.
bool CheckTillBalance(const CashierMovement& movement, TillCheckMessage message);
