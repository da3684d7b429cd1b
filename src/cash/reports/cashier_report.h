#pragma once

// The reports of one till on one shift: the cashier report (its movements by pay method and the
// partial totals of its receipts and outgoings) and, at its close, the actual values counted in it
// against what it should hold.

#include <vector>

#include "cash/reports/day_tables.h"

class PrintJob;

// Refusals are queued, so the report also runs where no window may open. The printer -1 is the
// cashier's own.
void PrintCashierReport(DayNumber day, int shift, int cashier, bool partial_totals, bool documents,
                        bool conversion_factor, bool closing, int printer);
// The cashier's receipts and outgoings in the range by counterpart, what is left in the till, and,
// with the key GAP25, the whole day's sales.
void PrintPartialTotals(const std::vector<CashierMovement>& movements, int cashier, AbsRange range,
                        PrintJob& job, const std::vector<DetailRow>& lines, bool converted);
// The counted values of the cashier's current shift, against the theoretical ones when asked;
// signed by the employee when one is given. Refusals are shown at once.
void PrintActualValues(int cashier, bool show_theoretical, int employee);
