#pragma once

#include <array>

// The request codes by which a hand-held names an employee: 900 + n names the employee of slot n
// of `comempcode`.

inline constexpr int kEmployeeRequestCodeBase = 900;
inline constexpr int kRequestCodeSlots = 91;

// The employee of slot (code - 900), or (code - 900) itself when the slot has no row. A stored
// employee 0 names nobody.
int EmployeeFromRequestCode(int request_code);

// The employee of each slot as the request-code screen edits it: index n - 1 for slot n, 0 for a
// slot that is empty or has no row.
using RequestCodeSlots = std::array<int, kRequestCodeSlots>;
RequestCodeSlots LoadRequestCodeSlots();
// Writes all 91 slots, an empty one as employee 0, in one edit of the table. False when nothing
// was stored (the operator has been told).
[[nodiscard]] bool StoreRequestCodeSlots(const RequestCodeSlots& slots);
