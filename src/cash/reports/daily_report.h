#pragma once

// The report of a whole business day between the header and footer of its document template:
// the day's totals, and then those of the records treated with external software when an area
// keeps them.

#include "cash/reports/daily_totals.h"

// Titled "REPORT" for a closed day or when final, "PRE-REPORT" while the day is open. The printer
// -1 is the terminal's system printer.
void PrintDailyReport(DayNumber day, const DailyTotalsOptions& options, bool final, int printer);
