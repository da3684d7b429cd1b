#pragma once

// The commissions of one employee's session: a standard percentage of what the employee received,
// chosen at the clock-out, and shares of the commissions on the products sold while the employee
// was clocked in, split among the employees who share each sale in proportion to their rates.

#include <array>

#include "cash/reports/session_report.h"

// Rates as fractions, by the employee's `comission_code` and the product's `comission_group`.
using CommissionMatrix = std::array<std::array<double, 10>, 10>;
CommissionMatrix LoadCommissionMatrix();

// Prints the block and gives the session's commission total. With a booking at the clock-out it
// also pays them into the employee's account. The standard commission code is 1 to 9, else none.
double PrintSessionCommissions(const SessionContext& session, bool detailed, SessionBooking booking,
                               int standard_commission);
