#pragma once

// Clock-in and clock-out: an employee works on the cash side while tied to an open cashier and a
// shift number, optionally with a purse, a handling fund moved from the cashier to him.

#include "cash/day_close.h"

enum class ClockInResult {
  kDone = 0,
  kUnknownEmployee = 1,
  kCashierNotOpen = 2,
  kAlreadyClockedIn = 3,
  // The fund could not be moved: the cashier belongs to another employee. Nothing was written.
  kCashierNotAvailable = 4,
};
// The purse movement is booked for the clocking employee when `remote`, else for the terminal's
// current one.
[[nodiscard]] ClockInResult ClockInEmployee(int employee, int cashier, bool with_purse,
                                            double handling_fund, int handheld, bool remote);

enum class ClockOutResult {
  kDone = 0,
  kOpenTables = 1,  // Or pending deliveries.
  kNotClockedIn = 2,
  kNegativeBeverageCredits = 3,
  kCashierNotAvailable = 4,
  kNotStored = 5,  // The disk refused it: nothing of it is kept.
};
// Brings the purse back, prints the slips and the session report, books the session's balance on
// the employee account and clocks him out. A refusal changes nothing.
[[nodiscard]] ClockOutResult CloseEmployeeSession(int employee, bool remote, int commission_group,
                                                  CloseMode mode);

// Nothing with PRTSES set, or for an employee who is not clocked in on a defined cashier.
void PrintClockInSlip(int employee);
void PrintClockOutSlip(int employee);
