#pragma once

// The open tables of an employee, as the cashier close sees them: listing them, handing them over
// to another employee, whether any remain, and closing the employee's self-consumption table.

class Lista;

// Each item shows the table's number, with the employee's share of its value when the table holds
// more than his lines; its value is the table's and its code the table's number x 16 + 15.
void ListOpenTablesOfEmployee(Lista& widget, int employee_code);
// The value handed over; 0 for an unknown, closed or self-consumption table, or one in use.
double TransferTableOwnership(int old_employee, int new_employee, int table_number);
bool EmployeeHasOpenTables(int employee_code);
// `device` is set when a hand-held asked for it.
void CloseConsumptionTable(int table_number, int employee_code, bool device);
