/*
 * Takes in the readings of the sensors and closes their quarter-hour periods. OnSensorData decodes
 * a message and passes it to ProcessSensorMeasure, which sets or clears alarms and then folds the
 * value into the SensorReadings row of that type and sensor. The timer started by StartSensorTimer
 * looks for silent sensors and, on the server, sends the store command when a period is due. That
 * command arrives through the same handler and leads to StoreSensorPeriod, where the server writes
 * the averages to measure and each terminal that runs it resets its own statistics.
 */
#include "devices/sensors/sensor_measures.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/device_network.h"
#include "devices/sensors/measure_types.h"
#include "devices/sensors/sensor_alarms.h"
#include "devices/sensors/sensor_readings.h"
#include "screen/input.h"
#include "tabledb/transaction.h"

namespace {

constexpr double kLowestGoodBattery = 3.0;
constexpr int kQuarterHourSeconds = 900;
// The store command is sent only this early in a quarter hour.
constexpr int kStoreWindowSeconds = 40;
// A quarter hour counts as stored when a row is younger than half of one.
constexpr int kStoredRecentlySeconds = 450;
constexpr int kSilentAfterSeconds = 120;
constexpr int kTimerPeriodMs = 10000;
// The silent sensors are looked for every sixth run of the timer.
constexpr int kRunsBetweenSilenceChecks = 6;

SchedulerTask sensor_timer;
int timer_runs = 0;

int Bit(SensorAlarmBit bit) { return static_cast<int>(bit); }

}  // namespace

// The first row with the serial wins. The blank row for an unknown serial has area 0, which keeps
// its readings out of the rows that StoreSensorPeriod stores.
SensorRow SensorBySerial(int serial) {
  for (const SensorRow& row : sensor.Rows()) {
    if (row.serial == serial) return row;
  }
  return SensorRow{.serial = serial};
}

void OnSensorData(ByteSpan body) {
  const std::optional<SensorData> data = ReadSensorData(body);
  if (!data) return;
  if (data->type == kStoreSensorPeriodCommand || FindMeasureType(data->type) >= 0) {
    ProcessSensorMeasure(data->type, data->serial, data->value);
  }
}

// Searches the table itself, because SensorBySerial's blank row would hide that the serial is
// unknown. Asking for two readings keeps a single stray value from raising an alarm: with a
// maximum of 8, 7.9 then 9.2 is inside, and a following 9.5 gives limit 8 and extreme 9.5. Both
// outputs are left untouched when the result is kInside.
LimitCheck CheckAreaLimits(int type, int serial, double value, double previous, double& limit,
                           double& extreme) {
  const std::optional<SensorRow> found = [&]() -> std::optional<SensorRow> {
    for (const SensorRow& row : sensor.Rows()) {
      if (row.serial == serial) return row;
    }
    return std::nullopt;
  }();
  if (!found) return LimitCheck::kInside;
  const std::optional<AreaLimitRow> limits = arealimit.FindByKey(found->areacode, type);
  if (!limits) return LimitCheck::kInside;
  if (value > limits->max && previous > limits->max) {
    limit = limits->max;
    extreme = std::max(value, previous);
    return LimitCheck::kAboveMaximum;
  }
  if (value < limits->min && previous < limits->min) {
    limit = limits->min;
    extreme = std::min(value, previous);
    return LimitCheck::kBelowMinimum;
  }
  return LimitCheck::kInside;
}

void ProcessSensorMeasure(int type, int serial, double value) {
  PostRefreshEvent();
  if (type == kStoreSensorPeriodCommand) {
    StoreSensorPeriod();
    return;
  }
  if (type == kSensorStateMeasure) AnnouncedSensorSerial = serial;
  const SensorRow source = SensorBySerial(serial);
  // Fetched before the new value is stored, since the limit check needs the reading before this
  // one.
  const std::optional<SensorReadingRow> earlier = SensorReadings.FindByKey(type, serial);
  // A disabled sensor neither raises nor clears alarms here, but its reading is still recorded
  // below.
  if (source.state == 0) {
    if (type == kBatteryMeasure) {
      if (value >= kLowestGoodBattery) {
        ClearSensorAlarmBits(kWholeSensorAlarms, serial, Bit(SensorAlarmBit::kBatteryLow));
      } else {
        SetSensorAlarmBits(kWholeSensorAlarms, serial, Bit(SensorAlarmBit::kBatteryLow),
                           TranslateText("Sensor %s: battery not OK", source.name));
      }
    }
    // A first reading has nothing to be compared with, so limits are checked from the second one
    // on.
    if (earlier) {
      double limit = 0;
      double extreme = 0;
      const LimitCheck check =
          CheckAreaLimits(type, serial, value, earlier->LastValue, limit, extreme);
      const MeasureType* measure = MeasureTypeOf(type);
      const std::string name = TranslateText(measure ? measure->name : "");
      const std::string unit = TranslateText(measure ? measure->unit : "");
      const double excess = std::fabs(extreme - limit);
      if (check == LimitCheck::kAboveMaximum) {
        SetSensorAlarmBits(type, serial, Bit(SensorAlarmBit::kAboveMaximum),
                           TranslateText("%s: out of maximum limit measuring %s, exceeded by "
                                         "%0.2f%s (max: %0.2f%s)",
                                         source.name, name, excess, unit, limit, unit));
      } else if (check == LimitCheck::kBelowMinimum) {
        SetSensorAlarmBits(type, serial, Bit(SensorAlarmBit::kBelowMinimum),
                           TranslateText("%s: out of minimum limit measuring %s, exceeded by "
                                         "%0.2f%s (min: %0.2f%s)",
                                         source.name, name, excess, unit, limit, unit));
      } else {
        ClearSensorAlarmBits(
            type, serial, Bit(SensorAlarmBit::kAboveMaximum) | Bit(SensorAlarmBit::kBelowMinimum));
      }
    }
  }
  SensorReadingRow row = earlier.value_or(SensorReadingRow{.Type = type, .SensorID = serial});
  row.LastValue = value;
  // Running mean, worked out with the old Count, so it must come before the increment: average 4
  // over 3 readings and a new 8 give (8 + 12) / 4 = 5.
  row.Average = (value + row.Count * row.Average) / (row.Count + 1);
  row.Count += 1;
  row.TimeStamp = Now();
  // Sticks until the period is reset, so one reading taken while disabled keeps the whole period
  // from being stored.
  row.Disabled |= source.state;
  // After a reset both extremes are 0, which must not count as a reading.
  if (row.Count == 1) {
    row.value_min = value;
    row.value_max = value;
  } else {
    row.value_min = std::min(row.value_min, value);
    row.value_max = std::max(row.value_max, value);
  }
  static_cast<void>(SensorReadings.InsertOrUpdate(row));
}

void SendStoreSensorPeriod() {
  static_cast<void>(
      SendDeviceNetMessage(kEveryTerminal, SensorDataMessage({.type = kStoreSensorPeriodCommand})));
}

void StoreSensorPeriod() {
  const std::int64_t now = Now();
  std::vector<MeasureRow> stored;
  std::vector<SensorReadingRow> reset;
  // Works on copies; the table is updated after this loop, not while its rows are being walked.
  for (SensorReadingRow row : SensorReadings.Rows()) {
    const MeasureType* type = MeasureTypeOf(row.Type);
    const SensorRow source = SensorBySerial(row.SensorID);
    if (IsServerTerminal() && row.Count > 0 && row.Disabled == 0 && type && !type->technical &&
        source.areacode != 0) {
      const AreaLimitRow limits = arealimit.RowOrEmpty(source.areacode, row.Type);
      stored.push_back({.sensorcode = source.code,
                        .devicecode = row.SensorID,
                        .areacode = source.areacode,
                        .timestamp = now,
                        .type = row.Type,
                        .value = row.Average,
                        .count = row.Count,
                        .area_min = limits.min,
                        .area_max = limits.max,
                        .value_min = row.value_min,
                        .value_max = row.value_max});
    }
    // LastValue and TimeStamp stay, so the limit check, the silence check and the screens carry on
    // across the period's end.
    row.Average = 0;
    row.Count = 0;
    row.Disabled = 0;
    row.area_min = 0;
    row.area_max = 0;
    row.value_min = 0;
    row.value_max = 0;
    reset.push_back(row);
  }
  for (const SensorReadingRow& row : reset) static_cast<void>(SensorReadings.Update(row));
  // Terminals other than the server end here, as they gathered no rows.
  if (stored.empty()) return;
  // The quarter hour's rows travel to the other terminals as one transaction.
  Transaction transaction;
  for (const MeasureRow& row : stored) static_cast<void>(measure.InsertOrUpdate(row));
  static_cast<void>(transaction.Commit());
}

// The window spans several runs of the ten-second timer, and the age test stops the later ones
// once a row is stored. At 25 seconds into a quarter hour, a row from 20 seconds ago blocks the
// command, while one from the previous quarter, about 900 seconds old, does not.
void CheckSensorPeriodDue() {
  const std::int64_t now = Now();
  if (now % kQuarterHourSeconds >= kStoreWindowSeconds) return;
  std::int64_t latest = 0;
  for (const MeasureRow& row : measure.Rows()) latest = std::max(latest, row.timestamp);
  if (latest > now - kStoredRecentlySeconds) return;
  SendStoreSensorPeriod();
}

void CheckSilentSensors() {
  const std::int64_t now = Now();
  for (const SensorRow& row : sensor.Rows()) {
    // Stays 0 for a sensor with no reading at all, which therefore counts as silent.
    std::int64_t last = 0;
    for (const SensorReadingRow& reading : SensorReadings.Rows()) {
      if (reading.SensorID == row.serial) last = std::max(last, reading.TimeStamp);
    }
    const int no_data = Bit(SensorAlarmBit::kNoData);
    if (row.state == 0 && last < now - kSilentAfterSeconds) {
      SetSensorAlarmBits(kWholeSensorAlarms, row.serial, no_data,
                         TranslateText("No data from Sensor: %s", row.name));
    } else {
      // Also reached by a disabled sensor, whose earlier alarm is dropped.
      ClearSensorAlarmBits(kWholeSensorAlarms, row.serial, no_data);
    }
  }
}

bool SensorTimerTask() {
  if (IsServerTerminal()) CheckSensorPeriodDue();
  if (++timer_runs >= kRunsBetweenSilenceChecks) {
    timer_runs = 0;
    CheckSilentSensors();
  }
  return false;
}

void StartSensorTimer() {
  timer_runs = 0;
  sensor_timer = SchedulerTask("Sensor timer process", SensorTimerTask);
  sensor_timer.SetPeriod(kTimerPeriodMs);
}

void StopSensorTimer() { sensor_timer.Remove(); }
