#pragma once

// The open tables of an employee, as the cashier close sees them: listing them, handing them over
// to another employee, whether any remain, and closing the employee's self-consumption table.

#include <string>
#include <vector>

// An open table of the employee as a list shows it: its number, with the employee's share of its
// value when the table holds more than his lines ("20 (77%)"), and the table's value.
struct EmployeeTable {
  int number = 0;
  std::string text;
  double value = 0;
  bool operator==(const EmployeeTable&) const = default;
};
// In number order.
std::vector<EmployeeTable> ListOpenTablesOfEmployee(int employee_code);
// The value handed over; 0 for an unknown, closed or self-consumption table, or one in use.
double TransferTableOwnership(int old_employee, int new_employee, int table_number);
bool EmployeeHasOpenTables(int employee_code);
// `device` is set when a hand-held asked for it.
void CloseConsumptionTable(int table_number, int employee_code, bool device);
