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
// Makes Now() read this time from here on. The machine's own clock is left alone.
void SetSystemClock(Seconds now);

// 1,193,180 counts a second. Wraps.
std::uint32_t HighResCounter();
// The same counter in units of 256 counts, about 4,661 a second. Wraps.
std::uint32_t HighResCounterCoarse();
bool HasElapsedMsCoarse(std::uint32_t start, int milliseconds);
