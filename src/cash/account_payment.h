#pragma once

// A client pays his account debt at a cashier: a movement from the client account into the
// cashier with a numbered receipt. The head of a group pays every associate's debt at once.

#include "shop/cashier_movements.h"
#include "tabledb/dictionary/people.h"

// The balance that the payment window shows: the client's, plus the debts of his associates when
// he has any (then `group` is set). A group in debt may only be paid in full.
struct AccountBalance {
  double shown = 0;
  double associates_debt = 0;
  bool group = false;
};
AccountBalance ClientAccountBalance(const ClientRow& client);

// Registers the movement (or one per client of the group in debt) and prints the receipt on the
// system printer. False, with nothing printed, when a movement was refused.
[[nodiscard]] bool PrintAccountPaymentReceipt(const ClientRow& client, CashierMovement movement,
                                              bool group);
