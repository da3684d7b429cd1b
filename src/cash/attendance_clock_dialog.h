#pragma once

// The attendance clock of the cashier menu: records an employee's arrival or departure, apart
// from his cash session.
void ClockInOutDialog(int employee);

// The window "Employees": all employees by name, the given one chosen; -1 when left.
int SelectEmployeeFromList(int employee);

// Flips the employee's attendance and appends its `session` row; false when nothing was stored.
[[nodiscard]] bool RecordAttendance(int employee, bool clocking_in);
