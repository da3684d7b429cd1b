#pragma once

// The windows that choose the next business date when the day is closed by hand.

#include <optional>

#include "core/dates.h"

// A date after the business date, at most five days past the calendar date; nothing when
// cancelled.
std::optional<DayNumber> CashierDateDialog();

// The next business date, chosen among the next day, the next working day and a date set by
// hand; nothing when cancelled or refused: a business date already past the calendar's, or a
// cashier still open. The day close stores it.
std::optional<DayNumber> CashierDateUpdateDialog();

// Who sees the warning of the clock's date: an operator, or nobody, as the automatic opening at
// start-up, where it is logged and the start goes on.
enum class ClockWarning { kWaitForOk, kLogOnly };

// When the calendar date is not the business date, says so and waits for OK. At the first
// opening of a cashier in the day.
void WarnClockDateMismatch(ClockWarning warning = ClockWarning::kWaitForOk);
