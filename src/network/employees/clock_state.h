#pragma once

// Whether an employee is clocked in, and who works with a hand-held: both read the rows of
// `gtrlses` whose shift number is other than 0.

#include <optional>

bool IsEmployeeClockedIn(int employee);

// The employee clocked in on the hand-held; none while the hand-held is unused.
std::optional<int> EmployeeUsingHandheld(int handheld);
