#pragma once

// The days whose records can be consulted, in the lists of the windows that consult or report a
// day, and the "Day to Consult" window.

#include <optional>
#include <string>
#include <vector>

#include "core/dates.h"

class Lista;

// Fills the list with the days that can be consulted, each once and in date order, the last one
// selected; an item's code is the DayNumber. Past days need the current employee's option to
// report previous days; the business date is listed when it has records, unless left out.
void FillRecordDaysList(Lista& list, bool without_today);
// Adds the days of the archive files named ("files\export\x1312180.002") that are not listed yet.
void AddRecordDaysToList(const std::vector<std::string>& names, Lista& list);
// The day chosen in "Day to Consult"; asks nothing when there is only one, none when there are
// none or the window is left.
std::optional<DayNumber> AskDayToConsult();
