#pragma once

// A technician's maintenance visit on this terminal: while it is open, with the key MNTTOT on,
// every option is allowed. It lives in this terminal's row of MANUTC, so it outlasts a restart.
// Ending it prints its document, one copy for the technician and one for the client.

#include <string>
#include <string_view>

#include "core/dates.h"

class PrintJob;

// Whether this terminal's MANUTC row holds an open visit.
bool MaintenanceVisitActive();

// Opens the visit now: MANUTC 1 with the start time, saved at once.
void SetMaintenanceStart();

// With an open visit: prints its document when asked, then closes the visit. Without one it does
// nothing.
void EndMaintenanceVisit(bool print = true);

// Both copies of the visit document; `finished` is the date and time the visit ended.
PrintJob BuildMaintenanceDocument(std::string_view started, const DayAndTime& finished);
