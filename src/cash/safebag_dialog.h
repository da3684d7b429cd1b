#pragma once

// The windows of a safebag withdrawal and of its cancelling.

#include <optional>

#include "cash/safebag.h"

// A supervisor allowed to approve withdrawals, with his PIN when the choice did not confirm him;
// -1 when refused or left.
int SelectWithdrawalSupervisor();

struct WithdrawalChoice {
  SafebagWithdrawal withdrawal;
  int cashier = 0;  // Chosen in the window when it offered the list.
};
// Asks for the bag code, the values (editable or as given) and the supervisors; nothing when it
// was cancelled. With `choose_cashier` the open cashiers are offered.
std::optional<WithdrawalChoice> WithdrawalDialog(const PayMethodAmounts& values,
                                                 bool choose_cashier, bool editable,
                                                 bool from_close);
void CancelWithdrawalDialog();
