#pragma once

// The messages that terminals send to employees, and the support content shown at login.

// Marks the employee's messages read on this terminal.
void MarkEmployeeMessagesRead(int employee);
// Opens the support content list when it is due.
void OpenSupportContentWhenDue();
