#pragma once

// Refreshes the remote messages screen's list of hand-helds and the employees who use them.
void ShowRemoteTerminalList();
