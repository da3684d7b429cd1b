#pragma once

// The wireless sensors of the site, the control areas they belong to with their limits for each
// measure type, and the quarter-hour averages of their readings.

#include <cstdint>
#include <string>

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

struct SensorRow {
  // clang-format off
  TABLE_FIELDS(SensorRow,
    (int,         code,     N(9).Key()),
    (std::string, name,     C(40)),
    (int,         serial,   N(10)),  // The activation code that the sensor sends.
    (int,         areacode, N(10)),  // Its control area; 0 none.
    (int,         state,    N(10)))  // 0 enabled, any other value disabled.
  // clang-format on
};

struct SensorAreaRow {
  // clang-format off
  TABLE_FIELDS(SensorAreaRow,
    (int,         code, N(9).Key()),
    (std::string, name, C(40)))
  // clang-format on
};

// The lowest and highest value of a measure type that an area allows.
struct AreaLimitRow {
  // clang-format off
  TABLE_FIELDS(AreaLimitRow,
    (int,    areacode, N(9).Key()),
    (int,    type,     N(2).Key()),  // A measure-type code.
    (double, min,      N(6, 3)),
    (double, max,      N(6, 3)))
  // clang-format on
};

// A quarter hour of one sensor's readings of one type.
struct MeasureRow {
  // clang-format off
  TABLE_FIELDS(MeasureRow,
    (int,          sensorcode, N(9).Key()),   // The sensor's code.
    (int,          devicecode, N(9).Key()),   // Its serial.
    (int,          areacode,   N(9).Key()),
    (std::int64_t, timestamp,  N(10).Key()),  // Seconds since 1970, local time.
    (int,          type,       N(2).Key()),
    (double,       value,      N(5, 2)),      // The average of the quarter hour.
    (int,          count,      N(3)),         // The readings averaged.
    (double,       area_min,   N(5, 2)),      // The area's limits when stored; 0 without.
    (double,       area_max,   N(5, 2)),
    (double,       value_min,  N(5, 2)),      // The lowest and highest reading.
    (double,       value_max,  N(5, 2)))
  // clang-format on
};

extern Table<SensorRow> sensor;
extern Table<SensorAreaRow> sensorarea;
extern Table<AreaLimitRow> arealimit;
extern Table<MeasureRow> measure;
