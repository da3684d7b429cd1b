#pragma once

// The report of the tables still open: each with who opened it, for how long and its value.

inline constexpr int kAllEmployees = 999;

// The open tables of the employee, or of everyone for 999 or an employee who is not in the file.
// Self-consumption tables are left out. The printer -1 is the terminal's system printer.
void PrintOpenTablesReport(int employee, int printer = -1);
