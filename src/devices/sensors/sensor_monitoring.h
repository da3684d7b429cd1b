#pragma once

// What the sensor screens show, as values: the rows of the areas' overview, a sensor's parameters
// and an area's stored history. The rows use the lists' glyph escape ("@" and the glyph's
// character); an area's row carries its code with bit 24 set, a sensor's row its serial.

#include <cstdint>
#include <string>
#include <vector>

#include "devices/sensors/measure_types.h"
#include "tabledb/dictionary/sensors.h"

inline constexpr int kAreaRowBit = 1 << 24;
inline constexpr int kNormalGlyph = 85;
inline constexpr int kNearLimitGlyph = 86;
inline constexpr int kOutOfLimitsGlyph = 87;
inline constexpr int kSensorEnabledGlyph = 23;
inline constexpr int kSensorDisabledGlyph = 100;
inline constexpr int kNormalRowColour = 0;
inline constexpr int kNearLimitColour = 210;
inline constexpr int kOutOfLimitsColour = 180;
// A reading older than this counts as none.
inline constexpr int kReadingFreshSeconds = 120;

struct MonitoringRow {
  std::string text;
  int code = 0;
  int colour = kNormalRowColour;
};

struct AreaStatusRow {
  std::string text;
  int glyph = kNormalGlyph;
};
int GlyphColour(int glyph);
AreaStatusRow FormatAreaStatusRow(const MeasureType& type, std::string_view area_name, double value,
                                  bool has_data, double min, double max);
// Every area by name, each followed by its sensors, for one measure type.
std::vector<MonitoringRow> AreasMonitoringRows(int type_code);

// The non-technical types, as the lists offer them.
std::vector<const MeasureType*> ShownMeasureTypes();
// The value of one reading of the type, as the sensor's parameters show it.
std::string SensorValueText(const MeasureType& type, double value);
// The rows of "Sensor parameters": the activation code, then each type but the sensor state.
std::vector<MonitoringRow> SensorInfoRows(int serial);

// One stored moment of an area's history.
struct HistoryPoint {
  std::int64_t timestamp = 0;
  double value = 0;  // The average of the sensors.
  int count = 0;
};
// The moments of the type in the area, oldest first, at the minutes that are a multiple of the
// interval.
std::vector<HistoryPoint> AreaHistory(int type_code, int area, int interval_minutes);
std::vector<MonitoringRow> AreaHistoryRows(int type_code, int area, int interval_minutes);
// A chart point's label: the day of the month and the time for a day's first point, else the
// time.
std::vector<std::string> AreaHistoryLabels(const std::vector<HistoryPoint>& points);

// An area's limits of a type as typed, held within what the type allows; when they cross, the one
// edited moves the other.
AreaLimitRow SensorAreaLimit(int area, int type_code, double min, double max, bool minimum_edited);
