#pragma once

// Mode 5: the cashier's menu.
void CashierMode();

// The window "Cashier operations" for the employee, until the screen is asked to close.
void CashierOperationsMenu(int employee);
