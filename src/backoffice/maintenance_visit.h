#pragma once

// A technician's maintenance visit on this terminal: while it is open, with the key MNTTOT on,
// every option is allowed. Ending it prints its document.
void EndMaintenanceVisit();
