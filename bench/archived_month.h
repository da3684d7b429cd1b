#pragma once

// A month of business days of bills, each closed and archived by the day close, for the figures
// that read past days.

#include <functional>

#include "core/dates.h"

// Stops the figure when something that it lays out fails.
void Check(bool done, const char* what);

// From the business date on, `days` days of `bills` bills of 4.50 each, the day close's archives
// written and the date moved on after each. `add_rows` adds the bill's other rows (process, bill).
void ArchiveMonth(int days, int bills, const std::function<void(int, int)>& add_rows);
// Reads the days' archived bills once and adds up their totals.
double ReadArchivedMonth(DayNumber first, int days);
