#include "devices/sensors/measure_types.h"

#include <array>

namespace {

constexpr std::array kMeasureTypes = {
    MeasureType{"Temperature", "C", kTemperatureMeasure, false, -274, 1000, 2},
    MeasureType{"Light", "lux", kLightMeasure, false, 0, 200000, 0},
    MeasureType{"Humidity", "%", kHumidityMeasure, false, 0, 100, 1},
    MeasureType{"Battery", "V", kBatteryMeasure, true, 0, 5, 1},
    MeasureType{"Signal Strength", "", kSignalMeasure, true, 0, 100, 0},
    MeasureType{"Sensor state", "", kSensorStateMeasure, true, 0, 10, 0},
    MeasureType{"Packets sent", "", 100, true, 0, 0, 0},
    MeasureType{"Normal time", "", 101, true, 0, 0, 0},
    MeasureType{"Normal test time", "", 102, true, 0, 0, 0},
    MeasureType{"High power time", "", 103, true, 0, 0, 0},
    MeasureType{"High power test time", "", 104, true, 0, 0, 0},
};

}  // namespace

std::span<const MeasureType> MeasureTypes() { return kMeasureTypes; }

int FindMeasureType(int code) {
  for (int index = 0; index < static_cast<int>(kMeasureTypes.size()); ++index) {
    if (kMeasureTypes[index].code == code) return index;
  }
  return -1;
}

const MeasureType* MeasureTypeOf(int code) {
  const int index = FindMeasureType(code);
  return index < 0 ? nullptr : &kMeasureTypes[index];
}
