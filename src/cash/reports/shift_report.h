#pragma once

// The report of one shift of a business day: the movements of every till opened on it, each taken
// within its own till's opening and closing, by counterpart, and what is left in the tills.

#include "core/dates.h"

// Refusals are queued. The printer -1 is the terminal's system printer.
void PrintShiftReport(DayNumber day, int shift, bool itemize, bool conversion_factor, bool closing,
                      int printer);
