#pragma once

// Home delivery as the table service reaches it.

// The "Distribute" screen of delivery orders.
void DeliveryDistributeScreen(int employee_code);

// Prints the list of the open tables of the employee, or of everyone for 0.
void PrintOpenTablesReport(int employee_code);
