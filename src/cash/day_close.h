#pragma once

// The close of the business day, on the server: whatever is still open is closed, the day's sales
// total is stored, modules, fiscal printers and payment terminals close their own day, the day's
// tables are archived under the day closed and emptied, the business date moves on, the day's
// reports are printed from the archives, and every terminal ends so that it starts on the new day.
// What the rooms do in it they register as participants (`shop/day_close_participants.h`); the
// close runs each stage of them at its place.

#include "core/dates.h"
#include "shop/day_close_participants.h"

// Closes the day and ends the program with code 1; returns only when the close stopped, which
// then said why. A close that stops after the other terminals were told to end listens for them
// again.
void CloseDay(int employee, CloseMode mode);

// Closes what is open (the participants of DayCloseStage::kCloseOpenWork: the open tables among
// them), clocks everyone out and closes the cashiers; false when something refused, which then
// said why.
bool CloseOpenWorkForDayClose(int employee, CloseMode mode);
// The total of the day's sale documents, stored with the day's serial.
void StoreDaySalesTotal();
double DaySalesTotal();
// The daily and all-sessions reports that the close prints for the day closed, as GAPUR4, GAP41
// and GAP23 ask, read from its archives.
void PrintDayCloseReports(DayNumber day);
// Stops taking terminals and tells every other terminal to end.
void BroadcastDayClose(bool broadcast);
