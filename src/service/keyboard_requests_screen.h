#pragma once

// "Requests by Keyboard": taking requests on a terminal with a keyboard and no touch screen. The
// requests mode runs it instead of the table choice and the request screen when PEDTEC is set.

// Runs until the main loop's next mode is set; the employee starts as the current one.
void KeyboardRequestsScreen(int employee_code);

// The terminal's default table (MDEF): -1 stands for the first table of the session employee's
// group, and in a delivery area the table that the area hands out next. 0 for none.
int DefaultTableOfTerminal();

// The product whose request code it is, 0 for none.
int ProductByRequestCode(int request_code);
