#pragma once

// Mode 4, the back office: the master files, the configuration of the catalogue and the Tables
// menu. With an employee (0 for none), what the employee's level does not allow is disabled. It
// runs until the toolbar ends it and leaves the toolbar's result for the main loop.
void FilesMenu(int employee_code);
