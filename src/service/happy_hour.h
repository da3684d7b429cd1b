#pragma once

// Which happy hours are active in which area, and at what price level.

inline constexpr int kNoHappyHour = -1000000000;

bool IsAreaInAnyHappyHour(int area);
// The highest active number of the area, kNoHappyHour when none is.
int AreaHappyHourNumber(int area);
// The price index 0..4 of an active happy hour, 0 when it is not active.
int HappyHourPriceIndex(int area, int number);
bool IsAreaInHappyHour(int area, int number);
