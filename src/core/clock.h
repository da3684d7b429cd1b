#pragma once

#include <cstdint>

#include "core/dates.h"

// Hundredths of a second.
using Ticks = std::int64_t;
inline constexpr Ticks kTicksPerSecond = 100;

// The clock of every time-out. It never goes back, and advances in steps of five ticks.
Ticks TickClock();
// The same clock to the millisecond.
std::int64_t MillisecondClock();

// Local time, with the offset that the server has set.
Seconds Now();
DayAndTime GetNowSplit();
