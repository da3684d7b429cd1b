#pragma once

// The clock-in and clock-out windows of the cashier menu.

#include "cash/day_close.h"

// `employee` runs the dialog; 0 when nobody does.
void ClockInDialog(int employee);
// True when the employee chosen was clocked out. With `fast` nothing is asked: the first listed
// employee goes.
bool ClockOutDialog(int employee, bool fast, CloseMode mode);
