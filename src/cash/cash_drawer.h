#pragma once

// Opening this terminal's cash drawer (GAVETA) by hand, for an employee.

// Records the opening as the employee's session operation when he is clocked in and the drawer
// belongs to a cashier, writes the audit line and opens the drawer. False when the terminal has no
// drawer or no drawer took the message.
bool OpenCashDrawer(int employee);
