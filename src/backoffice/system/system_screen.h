#pragma once

// The screens that the System and Maintenance menus open.

void PrinterRedirectionScreen();
void PrintingTestScreen();
void ErrorMessagesScreen();
void SetClockScreen();
// Only the server collects the list of every terminal.
void HardwareListScreen();
// The Maintenance menu, once a maintenance access was granted.
void MaintenanceMenu();
