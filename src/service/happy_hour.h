#pragma once

// Which happy hours are active in which area, and at what price level. The answers come from the
// state of the last update, so they stay the same between two updates even when the clock has
// passed the end of a period.

class HappyState;

inline constexpr int kNoHappyHour = -1000000000;

bool IsAreaInAnyHappyHour(int area);
// The highest active number of the area, kNoHappyHour when none is.
int AreaHappyHourNumber(int area);
// The price index 0..4 of an active happy hour, 0 when it is not active.
int HappyHourPriceIndex(int area, int number);
bool IsAreaInHappyHour(int area, int number);

// The terminal's current state: empty until the first update that finds an active row.
const HappyState& CurrentHappyState();
// Set while some area is in a happy hour; the status area shows it.
bool IsHappyHourIndicatorOn();

// Looks at the happy-hour rows again: the weekday is that of the business date, so that a period
// over midnight goes on until the day is closed, and the time is the clock's. When the state
// changed, tells the staff which areas entered or left each happy hour, and returns true. Runs at
// most once a second.
bool UpdateHappyHourState();
