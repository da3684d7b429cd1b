#pragma once

// The "Employee File". 0 after OK, 1 after Cancel; for the start-up assistant its OK and Cancel
// look like forward and back.
int EmployeeFileScreen(bool assistant = false);

// The "New Employee" window, inside the employee file's edit session: the new employee's code, or
// -1 when cancelled or refused.
int NewEmployeeDialog();
