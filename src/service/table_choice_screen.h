#pragma once

// The windows in which a table is chosen by number or by card, and the choice of an employee's
// self-consumption table.

struct EmployeeRow;
struct ListItem;

// The number grid: the selectable tables of each area, 28 to an item of the list. The table
// chosen; -2 when "Map" was pressed; 0 when nothing was chosen. `auto_pick` as ChooseTable has it.
int ChooseTableByNumberGrid(int employee_code, bool destination, int* auto_pick, int* client_code);

// Waits for a client card. With `refuse_self_consumption`, such tables are not taken.
int ChooseDestinationTableByCard(int employee_code, bool refuse_self_consumption, int* auto_pick,
                                 int* client_code);

// The employee's self-consumption table, or with option 307 that of a clocked-in employee chosen
// from a list; 0 for none.
int ChooseSelfConsumptionTable(const EmployeeRow& employee);

// Orders the items of the number grid by their area, the code modulo 1000.
bool CompareItemsByArea(const ListItem& a, const ListItem& b);
