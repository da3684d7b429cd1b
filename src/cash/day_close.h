#pragma once

// The close of the business day, on the server: whatever is still open is closed, the day's sales
// total is stored, modules, fiscal printers and payment terminals close their own day, the day's
// tables are archived under the day closed and emptied, the business date moves on, the day's
// reports are printed from the archives, and every terminal ends so that it starts on the new day.

#include <cstdint>
#include <string_view>

#include "core/dates.h"
#include "core/error_queue.h"

// The close mode: by hand (questions and error windows), automatic (a refusal is a queued
// warning), or forced (open tables are closed unasked, counting and withdrawals are skipped).
enum class CloseMode { kManual = 0, kAutomatic = 1, kForced = 2 };

// Closes the day and ends the program with code 1; returns only when the close stopped, which
// then said why. A close that stops after the other terminals were told to end listens for them
// again.
void CloseDay(int employee, CloseMode mode);

// Closes the open tables, clocks everyone out and closes the cashiers; false when something
// refused, which then said why.
bool CloseOpenWorkForDayClose(int employee, CloseMode mode);
// The total of the day's sale documents, stored with the day's serial.
void StoreDaySalesTotal();
double DaySalesTotal();
// The daily and all-sessions reports that the close prints for the day closed, as GAPUR4, GAP41
// and GAP23 ask, read from its archives.
void PrintDayCloseReports(DayNumber day);
// Stops taking terminals and tells every other terminal to end.
void BroadcastDayClose(bool broadcast);
// The 8-byte close command {command, 0, 0, 0, day} to each instance of the device class whose
// configuration has AUTO_CLOSE.
void SendAutoCloseToDevices(std::uint32_t device_class, int command);

// By hand the error is shown at once; otherwise it is queued as a warning that says why the day
// could not be closed.
void CollectAutoCloseRefusal(ErrorType type, std::string_view text, CloseMode mode);
