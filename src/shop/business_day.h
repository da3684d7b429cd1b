#pragma once

// The business day: the date that every document, cashier movement and session belongs to. It is
// the server's one row of `gtrldata`, fixed while the day is open, and moves forward only when the
// day is closed, never backwards.

#include "core/dates.h"

// The business date; 1 January 1970 when none can be read.
DayNumber GetLogicDate();

enum class SetLogicDateResult { kSet, kRefused };
// Refuses a date before the current one, with the error shown. An equal date changes nothing.
SetLogicDateResult SetLogicDate(DayNumber day);

// The first day after (direction > 0) or before (otherwise) the given one that is not a weekly
// day off of the key GDIAFG.
DayNumber GetWorkingDay(DayNumber day, int direction);
inline DayNumber GetNextWorkingDay(DayNumber day) { return GetWorkingDay(day, 1); }

// No document header today.
bool IsDayWithoutDocuments();
bool AreAllCashiersClosed();

// The weekdays that are days off, from the global key GDIAFG: bit n set for weekday n (0 Sunday).
// The key holds -1 with the mask as text, or n for the single weekday n - 1.
int WeeklyDayOffMask();
