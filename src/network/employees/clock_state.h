#pragma once

// Whether an employee is clocked in: a row of `gtrlses` with the employee's code and a shift
// number other than 0.
bool IsEmployeeClockedIn(int employee);
