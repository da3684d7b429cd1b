#pragma once

// The site's own radio transceiver, which hears the wireless sensors. At start it loads the
// firmware of config/gtrlsc00.gst through the transceiver's bootloader (RTS held off for the first
// second starts it); then it tells the transceiver the serials of the sensor table, again after
// every change of the table, and turns each reading line it hears into SENSOR_DATA messages to
// every terminal. Without the file the transceiver runs the firmware it has.

#include <optional>
#include <string>

#include "core/clock.h"
#include "devices/device_driver.h"
#include "tabledb/tabela.h"

// The transceiver listens to this many sensors at most.
inline constexpr int kMostTransceiverSensors = 100;

class Device03010003 : public DeviceDriver {
 public:
  Device03010003() { state = device_state::kFailed; }

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;

 private:
  enum class Upload { kUploading = 0, kRunning = 2 };

  void StepUpload(const DeviceLink& link, int byte);
  void SendSensorList(const DeviceLink& link);
  void EndLine();

  std::string line_;
  bool in_line_ = false;
  Upload upload_ = Upload::kRunning;
  int upload_step_ = 0;
  Ticks upload_start_ = 0;
  bool sensors_changed_ = false;
  TableWatch sensor_watch_;
};

// The readings of one line from the transceiver, as (measure-type code, value); none for a line
// that is not a reading. The light arrives as its logarithm, and is turned into lux.
struct TransceiverReading {
  int serial = 0;
  std::vector<std::pair<int, double>> values;
};
std::optional<TransceiverReading> ParseTransceiverLine(std::string_view line);
