#pragma once

// Whether an access level, or an employee, may use a function of the program. The answers come
// from `gtrlaccs`, one allow flag per level and option. An option that a level has no row for is
// allowed, but for the few that are denied by default, so a new site with no rows may do
// everything but create credit notes.

#include "shop/access_options.h"

// False for an option that is denied when a level has no row for it.
bool AccessOptionDefault(AccessOption option);

// Allowed while a maintenance period is open with MNTTOT on; else as the level's row says (any
// non-zero flag allows), else the default.
bool IsOptionAllowedForLevel(int level, AccessOption option);
// The same without the maintenance override.
bool AccessLevelOptionAllowed(int level, AccessOption option);
// The same as the access control screen sees it, with the unsaved changes of its edit session.
bool PendingAccessLevelOptionAllowed(int level, AccessOption option);

// Employee 0 is nobody: the modes then answer from this terminal's toolbar options, and every
// other option is refused. An unknown employee may do nothing.
bool IsOptionAllowedForEmployee(int employee, AccessOption option);
inline bool EmployeeMay(int employee, AccessOption option) {
  return IsOptionAllowedForEmployee(employee, option);
}

// True unless the exclusions keep that employee off that terminal.
bool HasNoExclusionRow(int employee, int terminal);

// The four-digit PIN in the scrambled form that `passwfo` keeps. Every terminal that shares the
// employee table must use the same tables, so they never change. Decoding undoes encoding.
int EncodeEmployeePin(int pin);
int DecodeEmployeePin(int stored);
