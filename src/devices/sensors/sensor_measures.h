#pragma once

// The readings of the site's wireless sensors, which reach every terminal as SENSOR_DATA: each
// updates the latest readings and the alarms of its sensor, and every quarter of an hour the server
// stores the period's averages in `measure`.

#include "core/bytes.h"
#include "tabledb/dictionary/sensors.h"

// The sensor that sends that serial; an unknown one reads as enabled, nameless and in no area.
SensorRow SensorBySerial(int serial);

// The handler of SENSOR_DATA, from the network's queue.
void OnSensorData(ByteSpan body);
void ProcessSensorMeasure(int type, int serial, double value);

enum class LimitCheck { kInside = 0, kAboveMaximum = 1, kBelowMinimum = 2 };
// Beyond a limit only when both readings are beyond the same one: the limit, and the one of the two
// that is furthest beyond it.
LimitCheck CheckAreaLimits(int type, int serial, double value, double previous, double& limit,
                           double& extreme);

// The command to store the quarter hour, to every terminal.
void SendStoreSensorPeriod();
void StoreSensorPeriod();
// On the server: sends the store command when a quarter hour has begun less than 40 seconds ago
// and is not stored yet.
void CheckSensorPeriodDue();
// Raises "No data" for each enabled sensor that has not sent for two minutes.
void CheckSilentSensors();
bool SensorTimerTask();
// Registers "Sensor timer process", every ten seconds.
void StartSensorTimer();
void StopSensorTimer();
