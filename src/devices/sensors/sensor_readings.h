#pragma once

// What every terminal knows of the sensors between two quarter hours: the latest reading of each
// sensor and type with the period's statistics, and the alarms that hold. Both live in memory
// only, from start to exit, and start empty.

#include <cstdint>
#include <optional>

#include "core/bytes.h"
#include "tabledb/row_fields.h"
#include "tabledb/table.h"

struct SensorReadingRow {
  // clang-format off
  TABLE_FIELDS(SensorReadingRow,
    (int,          Type,      N(9).Key()),
    (int,          SensorID,  N(9).Key()),  // The sensor's serial.
    (double,       LastValue, N(9, 6)),
    (double,       Average,   N(9, 6)),     // Of the period.
    (int,          Count,     N(9)),        // Readings in the period.
    (int,          Disabled,  N(9)),        // Non-zero when one came while the sensor was disabled.
    (std::int64_t, TimeStamp, N(10)),       // Seconds of the last reading.
    (double,       area_min,  N(9, 6)),     // Kept at 0.
    (double,       area_max,  N(9, 6)),
    (double,       value_min, N(9, 6)),     // The lowest and highest reading of the period.
    (double,       value_max, N(9, 6)))
  // clang-format on
};

// The alarms of one sensor: for a measure type, or for the whole sensor under type -1.
enum class SensorAlarmBit : int {
  kAboveMaximum = 1,
  kBelowMinimum = 2,
  kNoData = 4,
  kBatteryLow = 8,
};
inline constexpr int kWholeSensorAlarms = -1;

struct SensorAlarmRow {
  // clang-format off
  TABLE_FIELDS(SensorAlarmRow,
    (int, Type,     N(9).Key()),
    (int, SensorID, N(9).Key()),
    (int, State,    N(9)))  // SensorAlarmBit values.
  // clang-format on
};

extern Table<SensorReadingRow> SensorReadings;
extern Table<SensorAlarmRow> SensorAlarmState;

// The serial of the last sensor whose button was pressed; -1 while a window waits for one.
extern int AnnouncedSensorSerial;

// SENSOR_DATA, network message 70: one reading of a sensor, or the store command.
struct SensorData {
  int serial = 0;
  int device = 0;  // The low 16 bits of the sending transceiver's id.
  int type = 0;    // A measure-type code, or the store command.
  double value = 0;
};
Bytes SensorDataMessage(const SensorData& data);
std::optional<SensorData> ReadSensorData(ByteSpan body);
