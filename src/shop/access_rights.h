#pragma once

// Whether an access level, or an employee, may use a function of the program. The answers come
// from `gtrlaccs`, one allow flag per level and option. An option that a level has no row for is
// allowed, but for the few that are denied by default, so a new site with no rows may do
// everything but create credit notes.

#include "shop/access_options.h"

// 0 for an option that is denied when a level has no row for it, else 1.
int AccessOptionDefault(AccessOption option);

// 1 while a maintenance period is open with MNTTOT on; else the level's row, else the default.
// Callers treat any non-zero answer as allowed.
int IsOptionAllowedForLevel(int level, AccessOption option);
// The same without the maintenance override.
int AccessLevelOptionAllowed(int level, AccessOption option);
// The same as the access control screen sees it, with the unsaved changes of its edit session.
int PendingAccessLevelOptionAllowed(int level, AccessOption option);

// Employee 0 is nobody: the modes then answer from this terminal's toolbar options, and every
// other option is refused. An unknown employee may do nothing.
int IsOptionAllowedForEmployee(int employee, AccessOption option);
inline bool EmployeeMay(int employee, AccessOption option) {
  return IsOptionAllowedForEmployee(employee, option) != 0;
}

// 1 unless the exclusions keep that employee off that terminal.
int HasNoExclusionRow(int employee, int terminal);

// The four-digit PIN in the scrambled form that `passwfo` keeps. Every terminal that shares the
// employee table must use the same tables, so they never change. Decoding undoes encoding.
int EncodeEmployeePin(int pin);
int DecodeEmployeePin(int stored);
