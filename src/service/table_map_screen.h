#pragma once

// Mode 1: the table map, a supervisor's view of every table of the site: pages of table buttons
// and the list of open tables, the detail of a table, the day's totals, reservations and the
// blacklist. These screens show tables; they never change one.

#include <string>

class PrintJob;
class Set;

// Runs the screen that mode 1 showed last, until a mode is chosen, for the current employee.
void TableMapMode();

// The button pages: true when left for the open-tables list.
bool TableButtonPages(int employee_code);
// The open-tables list: false when left for the button pages or for an unknown employee, true
// when left for a mode.
bool OpenTablesList(int employee_code);

// Tables that are not self-consumption tables, in the set when one is given.
int CountTablesInSet(const Set* tables);
// The index-th (0 .. 47) of the page's tables of the set that are not self-consumption tables;
// 0 when there is none.
int TableAtPageButton(int index, int page, const Set* tables);

void TableDetailWindow(int table_number);
void BlacklistScreen();

struct TableTotals {
  double receipts_without_tax = 0;
  double on_hold_without_tax = 0;
  double receipts_with_tax = 0;
  double on_hold_with_tax = 0;
  int people_on_hold = 0;
  int people_of_receipts = 0;
  int tables_on_hold = 0;
  int receipts = 0;
};
// Open tables on hold, and the day's documents as receipts; area 0 is every area.
TableTotals ComputeTableTotals(int area);
void PrintTotalsSection(PrintJob& job, const std::string& title, const TableTotals& totals);
// Every area's totals, then those of all, on this terminal's system printer.
void PrintTotalsReport();
void TableTotalsWindow();
