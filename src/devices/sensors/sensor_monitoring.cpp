/*
 * Turns the sensor tables into text rows with tab-separated columns, a code and a colour, without
 * changing any table. AreasMonitoringRows joins areas, sensors, limits and the latest readings,
 * and leaves the wording and glyph of an area's line to FormatAreaStatusRow. The stored history
 * takes another path: AreaHistory merges the rows of measure into points, which AreaHistoryRows
 * lists and AreaHistoryLabels names for a chart. SensorAreaLimit stands apart and builds a limits
 * row from edited values, which it returns and does not store.
 */
#include "devices/sensors/sensor_monitoring.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/clock.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/sensors/sensor_readings.h"
#include "tabledb/dictionary/sensors.h"

namespace {

constexpr double kTolerance = 1e-6;
constexpr double kNearLimitShare = 0.05;
constexpr int kSensorStateCode = 110;

bool IsZero(double value) { return std::fabs(value) <= kTolerance; }

std::string Glyph(int glyph) { return Format("@%c", static_cast<char>(glyph)); }

std::string Decimal(const MeasureType& type, double value) {
  return Format("%0.*f", type.decimals, value);
}

// The day comes first and has two digits, which AreaHistoryLabels relies on when it cuts the text
// to two characters.
std::string DateText(std::int64_t seconds) {
  const DayAndTime moment = SplitSeconds(seconds);
  const PackedDate date = DayNumberToDate(moment.day);
  return Format("%02d/%02d/%04d", date.day, date.month, date.year);
}

}  // namespace

int GlyphColour(int glyph) {
  if (glyph == kNearLimitGlyph) return kNearLimitColour;
  if (glyph == kOutOfLimitsGlyph) return kOutOfLimitsColour;
  return kNormalRowColour;
}

// A minimum and maximum that are both 0 count as no limits: the limit columns stay empty and the
// glyph stays normal, even without data. With limits set, missing data is marked like a value
// outside them. The value is ignored when has_data is false.
AreaStatusRow FormatAreaStatusRow(const MeasureType& type, std::string_view area_name, double value,
                                  bool has_data, double min, double max) {
  const std::string value_text =
      has_data ? Format("%0.*f %s", type.decimals, value, TranslateText(type.unit))
               : TranslateText("no data");
  AreaStatusRow row;
  std::string limits;
  if (!(IsZero(min) && IsZero(max))) {
    std::string overflow;
    if (!has_data) {
      row.glyph = kOutOfLimitsGlyph;
    } else {
      // With limits 2 and 8, a value of 8.5 leaves an excess of 0.5. The tolerance keeps rounding
      // noise at a limit from counting as an excess.
      double excess = 0;
      if (min - kTolerance > value) {
        excess = min - value;
      } else if (value > max + kTolerance) {
        excess = value - max;
      }
      if (!IsZero(excess)) {
        overflow = Decimal(type, excess);
        row.glyph = kOutOfLimitsGlyph;
      } else {
        // Limits 2 and 8 give a band of 0.3, so 7.8 is near the limit and 7.5 is normal. A value
        // exactly on a limit is near it, unless both limits are equal and the band is 0.
        const double band = (max - min) * kNearLimitShare;
        row.glyph = max - value < band || value - min < band ? kNearLimitGlyph : kNormalGlyph;
      }
    }
    limits = Format("%s\t%s\t%s", overflow, Decimal(type, min), Decimal(type, max));
  }
  row.text = Format("%s\t%s\t%s\t%s", Glyph(row.glyph), area_name, value_text, limits);
  return row;
}

// An unknown type gives no rows. Areas with the same name keep their table order, because the sort
// is stable.
std::vector<MonitoringRow> AreasMonitoringRows(int type_code) {
  std::vector<MonitoringRow> rows;
  const MeasureType* type = MeasureTypeOf(type_code);
  if (type == nullptr) return rows;
  const std::int64_t fresh_after = Now() - kReadingFreshSeconds;
  std::vector<SensorAreaRow> areas = sensorarea.Rows();
  std::ranges::stable_sort(areas, {}, &SensorAreaRow::name);
  for (const SensorAreaRow& area : areas) {
    // Holds the disabled sensors too: they are listed below the area but left out of its average.
    std::vector<SensorRow> sensors;
    for (const SensorRow& row : sensor.Rows()) {
      if (row.areacode == area.code) sensors.push_back(row);
    }
    double sum = 0;
    int count = 0;
    for (const SensorRow& row : sensors) {
      if (row.state != 0) continue;
      const std::optional<SensorReadingRow> reading =
          SensorReadings.FindByKey(type_code, row.serial);
      if (reading && reading->TimeStamp > fresh_after) {
        sum += reading->LastValue;
        ++count;
      }
    }
    const AreaLimitRow limits = arealimit.RowOrEmpty(area.code, type_code);
    // The 0 passed when no sensor counts avoids a division by zero and is not shown. Fresh
    // readings of 4 and 6 from enabled sensors give 5, whatever a disabled one reads.
    const AreaStatusRow status = FormatAreaStatusRow(*type, area.name, count > 0 ? sum / count : 0,
                                                     count > 0, limits.min, limits.max);
    const int colour = GlyphColour(status.glyph);
    // Area 5 gets code 16777221, which is 16777216 + 5.
    rows.push_back({status.text, area.code | kAreaRowBit, colour});
    for (const SensorRow& row : sensors) {
      const std::optional<SensorReadingRow> reading =
          SensorReadings.FindByKey(type_code, row.serial);
      const std::string value = reading && reading->TimeStamp > fresh_after
                                    ? Decimal(*type, reading->LastValue)
                                    : TranslateText("no data");
      const int glyph = row.state != 0 ? kSensorDisabledGlyph : kSensorEnabledGlyph;
      // The leading tab leaves the first column empty under the area's glyph, and the row takes
      // the area's colour whatever its own value is.
      rows.push_back({Format("\t%s%s\t%s", Glyph(glyph), row.name, value), row.serial, colour});
    }
  }
  return rows;
}

std::vector<const MeasureType*> ShownMeasureTypes() {
  std::vector<const MeasureType*> types;
  for (const MeasureType& type : MeasureTypes()) {
    if (!type.technical) types.push_back(&type);
  }
  return types;
}

// Codes 101 to 104 hold a number of seconds and are shown as a duration: 93784 is 1 day and 7384
// seconds, so the text ends in 02:03:04. The value is rounded to whole seconds first.
std::string SensorValueText(const MeasureType& type, double value) {
  if (type.code >= 101 && type.code <= 104) {
    const auto seconds = static_cast<std::int64_t>(std::llround(value));
    const std::int64_t rest = seconds % 86400;
    return Format("%d %s, %02d:%02d:%02d", seconds / 86400, TranslateText("days"), rest / 3600,
                  rest / 60 % 60, rest % 60);
  }
  return Decimal(type, value);
}

std::vector<MonitoringRow> SensorInfoRows(int serial) {
  std::vector<MonitoringRow> rows;
  rows.push_back({Format("%s\t%d", TranslateText("Activation code"), serial), 0});
  for (const MeasureType& type : MeasureTypes()) {
    if (type.code == kSensorStateCode) continue;
    // The age of the reading is not tested here, so an old value is still shown, unlike in the
    // areas' overview.
    const std::optional<SensorReadingRow> reading = SensorReadings.FindByKey(type.code, serial);
    const std::string value =
        reading ? SensorValueText(type, reading->LastValue) : TranslateText("no data");
    rows.push_back({Format("%s\t%s\t%s", TranslateText(type.name), value, TranslateText(type.unit)),
                    type.code});
  }
  return rows;
}

// Sensors stored by one StoreSensorPeriod run share a timestamp and so fall into one point. Their
// averages weigh the same whatever their counts: 4 from 10 readings and 6 from 30 give value 5 and
// count 40. The map's order puts the oldest first.
std::vector<HistoryPoint> AreaHistory(int type_code, int area, int interval_minutes) {
  std::map<std::int64_t, std::pair<double, int>> sums;  // value sum and rows, count sum
  std::map<std::int64_t, int> counts;
  for (const MeasureRow& row : measure.Rows()) {
    if (row.areacode != area || row.type != type_code) continue;
    auto& [value_sum, rows] = sums[row.timestamp];
    value_sum += row.value;
    ++rows;
    counts[row.timestamp] += row.count;
  }
  std::vector<HistoryPoint> points;
  for (const auto& [timestamp, sum] : sums) {
    // Seconds are dropped, so a row stored at 10:30:25 still counts as minute 30. An interval of
    // 30 keeps minutes 0 and 30; one of 0 or less keeps nothing, and is tested first because the
    // remainder by 0 is undefined.
    const int minute = SplitSeconds(timestamp).time.minute;
    if (interval_minutes <= 0 || minute % interval_minutes != 0) continue;
    points.push_back({timestamp, sum.first / sum.second, counts[timestamp]});
  }
  return points;
}

std::vector<MonitoringRow> AreaHistoryRows(int type_code, int area, int interval_minutes) {
  std::vector<MonitoringRow> rows;
  const MeasureType* type = MeasureTypeOf(type_code);
  if (type == nullptr) return rows;
  // These are the area's present limits, not the ones kept with each stored row, so changing a
  // limit also changes how older moments are marked.
  const std::optional<AreaLimitRow> limits = arealimit.FindByKey(area, type_code);
  const std::string unit = TranslateText(type->unit);
  const int d = type->decimals;
  for (const HistoryPoint& point : AreaHistory(type_code, area, interval_minutes)) {
    const HmsTime time = SplitSeconds(point.timestamp).time;
    const std::string head = Format("%s\t%02d:%02d\t%0.*f%s", DateText(point.timestamp), time.hour,
                                    time.minute, d, point.value, unit);
    if (!limits) {
      rows.push_back({head + "\t", -1, kNormalRowColour});
    } else if (point.value > limits->max) {
      // The plus sign is forced here, while a value below the minimum brings its own minus: 9.5
      // against a maximum of 8 shows +1.5.
      rows.push_back({Format("%s\t%+0.*f\t%0.*f\t%0.*f", head, d, point.value - limits->max, d,
                             limits->min, d, limits->max),
                      -1, kOutOfLimitsColour});
    } else if (point.value < limits->min) {
      rows.push_back({Format("%s\t%0.*f\t%0.*f\t%0.*f", head, d, point.value - limits->min, d,
                             limits->min, d, limits->max),
                      -1, kOutOfLimitsColour});
    } else {
      rows.push_back({Format("%s\t\t%0.*f\t%0.*f", head, d, limits->min, d, limits->max), -1,
                      kNormalRowColour});
    }
  }
  return rows;
}

// Gives one label per point, in the same order. The day starts unset, so the first point gets a
// dated label: 05 23:45, then 06 00:00, then 00:15.
std::vector<std::string> AreaHistoryLabels(const std::vector<HistoryPoint>& points) {
  std::vector<std::string> labels;
  std::optional<DayNumber> day;
  for (const HistoryPoint& point : points) {
    const DayAndTime moment = SplitSeconds(point.timestamp);
    if (moment.day != day) {
      labels.push_back(Format("%2.2s %02d:%02d", DateText(point.timestamp), moment.time.hour,
                              moment.time.minute));
      day = moment.day;
    } else {
      labels.push_back(Format("%02d:%02d", moment.time.hour, moment.time.minute));
    }
  }
  return labels;
}

AreaLimitRow SensorAreaLimit(int area, int type_code, double min, double max, bool minimum_edited) {
  // An unknown type has no bounds to apply, and its limits are just kept from crossing.
  if (const MeasureType* type = MeasureTypeOf(type_code)) {
    min = std::max(min, type->lowest);
    max = std::min(max, type->highest);
  }
  // A minimum of 10 with a maximum of 8 becomes 10 and 10 when the minimum was edited, else 8 and
  // 8.
  if (min > max) {
    if (minimum_edited) {
      max = min;
    } else {
      min = max;
    }
  }
  return {.areacode = area, .type = type_code, .min = min, .max = max};
}
