#pragma once

// The PIN entry that other screens use to check an employee, with its "Change password" window.

// The number typed, or -1 when the window was left. With an employee, a key button beside the
// field changes that employee's PIN, and gives what ChangePasswordDialog gives. The caller
// compares the result with the employee's decoded PIN.
int PasswordDialog(int employee);

// -1 for an unknown employee or when cancelled, and when the repetition differs from the new PIN.
// A wrong old PIN gives the old PIN typed, so that the caller's check fails; a new PIN equal to
// the old gives the old. Otherwise the new PIN is stored and given.
int ChangePasswordDialog(int employee);

// Whether the typed number is the employee's PIN.
bool PinMatches(int employee, int typed);
