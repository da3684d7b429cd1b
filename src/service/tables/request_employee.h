#pragma once

// Handing the request being made to another employee, who identified by card.

struct EmployeeRow;
struct Mesa;

// True when the employee now makes the request on the table: clocked in, allowed to make
// requests and to work on the table, and the table is no self-consumption table. The employee
// becomes the terminal's current one, identified by card, and is copied out. A refusal is shown,
// but for a self-consumption table, and leaves the previous employee.
bool SwitchRequestEmployee(EmployeeRow* employee_out, int* code_out, int employee_code,
                           const Mesa& table);
