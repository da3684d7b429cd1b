#include "tabledb/dictionary/sensors.h"

Table<SensorRow> sensor({.object = "sensor",
                         .name = "files.data.sensor",
                         .foreign_keys = {{"areacode", "sensorarea"}}});
Table<SensorAreaRow> sensorarea({.object = "sensorarea", .name = "files.data.sensorarea"});
Table<AreaLimitRow> arealimit({.object = "arealimit",
                               .name = "files.data.arealimit",
                               .foreign_keys = {{"areacode", "sensorarea"}}});
// The day's averages go to its archive with the day close.
Table<MeasureRow> measure({
    .object = "measure",
    .name = "files.data.measure",
    .archive_letter = 'm',
});
