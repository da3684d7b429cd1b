#pragma once

// Mode 6: the system menu, the way into the Maintenance menu.
void SystemMode();

// The "System" window. Returns after "End", after a confirmed exit, or when the toolbar asks for
// another mode or an escape.
void SystemMenu();
