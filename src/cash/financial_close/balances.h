#pragma once

// The balance that each payment method carries from day to day: what `fcbalance` held, and the
// day's movements in `fechofin` on top of it.

#include <array>

#include "cash/financial_close/financial_close_rows.h"

using Balances = std::array<double, kPayMethodSlots>;

// The method that receives what is counted as cash: the difference, the expenses, the cashier's
// input. 1, else 11, else the lowest from 2 to 99 among the close's methods; 1 when there is none.
int GetCashPayMethod();

enum class BalanceMoment {
  kAfterTheDay,   // What is carried into tomorrow.
  kBeforeTheDay,  // The balance before the day's movements: the initial balance.
};
// What `fcbalance` holds.
Balances StoredBalances();
Balances ComputeBalances(BalanceMoment moment);
// Makes `fcbalance` hold these balances, one row for each that is not zero; with `store`, the
// table's file is written whole.
[[nodiscard]] bool SaveBalances(const Balances& balances, bool store);
