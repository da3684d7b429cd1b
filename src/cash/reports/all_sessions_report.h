#pragma once

// The blocks of the session report for every employee session of a day, or for the sessions of
// one cashier since its latest opening.

#include <vector>

#include "cash/reports/session_report.h"

// Refusals are queued and skip one session each. The printer -1 is the terminal's system printer;
// the requesting employee (0 for none) sees his own session only with the right to.
void PrintAllSessionsReport(DayNumber day, const SessionReportBlocks& blocks, int printer,
                            int requesting_employee, bool all_cashiers, int cashier);
// The position of the latest opening among one cashier's rows in abs_number order; 0 for none.
int FindLastCashierOpening(const std::vector<SessionOperation>& rows);
