#pragma once

// The request codes by which a hand-held names an employee: 900 + n names the employee of slot n
// of `comempcode`.

inline constexpr int kEmployeeRequestCodeBase = 900;
inline constexpr int kRequestCodeSlots = 91;

// The employee of slot (code - 900), or (code - 900) itself when the slot has no row. A stored
// employee 0 names nobody.
int EmployeeFromRequestCode(int request_code);
