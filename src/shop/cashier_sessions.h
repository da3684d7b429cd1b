#pragma once

// Who opened which till on which shift, who is clocked in where, and the day's `session` rows.

#include "tabledb/dictionary/cash.h"

// The `valor` of a GCXAUT or EMPAUT row that opens its cashier or session at start; 1 does not.
inline constexpr int kOpensAtStartup = 0;

// Stamps the operation with the session counter, the business date and the hour, and stores it.
// An unknown cashier is queued as an error and nothing is stored.
bool RegisterSessionOperation(SessionOperation operation);

// The first shift from 1 to 98 that the cashier was not opened on today; 99 when all were.
int GetCashierShift(int cashier);
// The same over the employee's clock-ins.
int GetEmployeeShift(int employee);

// A single-user cashier belongs to whoever opened it on its shift; the others are free to anyone.
bool IsCashierAvailableToEmployee(int employee, int cashier, bool warn);

// The terminal's fixed cashier, 0 none.
int GetTerminalFixedCashier();
// True, with the error shown, when the terminal's fixed cashier is not open.
bool WarnIfTerminalCashierClosed();
// The terminal's fixed cashier when a terminal is given and has one, else the cashier of the
// employee's clock-in, else 0.
int GetEmployeeCashier(int employee, const int* terminal);
