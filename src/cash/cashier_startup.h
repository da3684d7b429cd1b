#pragma once

// At start the server opens the cashiers marked GCXAUT 0 and clocks in the employees marked
// EMPAUT 0, after a countdown that can be cancelled unless AUTFOR says to go ahead at once.

#include <string>
#include <vector>

#include "shop/cashier_sessions.h"

void CashierStartupStep();
void AutoOpenCashiers();
void AutoOpenSessions();

// Cashiers 1 to 99 marked to open that exist and are closed.
std::vector<int> AutoOpenCashierCandidates();
// Employees marked to clock in, in the configuration's order, who exist, are not deleted and
// are not clocked in.
std::vector<int> AutoOpenSessionCandidates();

// Lists the names and counts down thirty seconds; false when cancelled.
bool AutoOpeningCountdown(const std::string& heading, const std::vector<std::string>& names);
