#pragma once

// The alarms of the sensors. An alarm is raised once, when its condition starts: it is queued as a
// "Hardware Error" on the terminals whose OPSNSW row is 1 and, from the server, printed on the
// printers whose OPSNSP row is not 0. Clearing raises nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/sensors/sensor_readings.h"

// ORs the bits into the sensor's state for the type, and raises the alarm with the text (or the
// bit's own) when that changed the state.
void SetSensorAlarmBits(int type, int serial, int bits, std::optional<std::string> text = {});
void ClearSensorAlarmBits(int type, int serial, int bits);
void RaiseSensorAlarm(int type, SensorAlarmBit bit, int serial,
                      std::optional<std::string> text = {});

// How an alarm is printed, which the printing room registers once: the wrapped lines of its text
// on the printer of that number.
struct SensorAlarmPrinting {
  std::function<void(int printer, const std::vector<std::string>& lines)> print;
};
class SensorAlarmPrintingRegistration {
 public:
  explicit SensorAlarmPrintingRegistration(SensorAlarmPrinting printing);
};
