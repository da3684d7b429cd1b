#pragma once

// Where the country's rules ask for it, every business day gets a consecutive serial, and each
// day's sales are kept for a running grand total since the first day.

#include "core/dates.h"

// 0 without the rule, and for a day that cannot have one.
int GetDaySerial(DayNumber day);
void SetDaySalesTotal(DayNumber day, double total);
// The sales of every day up to and including this one; 0 without the rule.
double GetRunningGrandTotal(DayNumber day);
