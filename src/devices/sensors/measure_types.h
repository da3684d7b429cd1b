#pragma once

// What a sensor measures: each type's name and unit as shown (both translated), its code in the
// readings, whether it is one of the sensor's own technical values, the range that an area's limit
// may take and the decimals shown.

#include <span>
#include <string_view>

struct MeasureType {
  std::string_view name;
  std::string_view unit;  // Empty for the technical counters.
  int code;
  bool technical;  // Never limited, offered in the lists or stored in `measure`.
  double lowest;   // The range of an area's limits.
  double highest;
  int decimals;
};

inline constexpr int kTemperatureMeasure = 0;
inline constexpr int kLightMeasure = 1;
inline constexpr int kHumidityMeasure = 2;
inline constexpr int kBatteryMeasure = 10;
inline constexpr int kSignalMeasure = 11;
inline constexpr int kSensorStateMeasure = 110;  // The sensor's button was pressed.
// Not a measure: the command to store the quarter hour's averages.
inline constexpr int kStoreSensorPeriodCommand = 120;

// In the order that the lists show them.
std::span<const MeasureType> MeasureTypes();
// The row index of the type with that code, or -1.
int FindMeasureType(int code);
// The type with that code; null for a code that is no measure.
const MeasureType* MeasureTypeOf(int code);
