#pragma once

// A scale that sends its weight continuously: each message matches the FORMAT mask ("n" a digit
// of the weight, "x" any byte, anything else itself), and its weight goes to the request screen's
// quantity box. It may be sent a fixed request every SEND_PERIOD milliseconds.

#include <string>

#include "core/clock.h"
#include "devices/device_driver.h"

class Device04010001 : public DeviceDriver {
 public:
  static constexpr std::size_t kBufferSize = 256;
  static constexpr std::size_t kMostMaskBytes = 64;

  ~Device04010001() override;
  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  Ticks period() const { return period_; }

 private:
  void Complete();
  void CountRunning(bool running);

  std::string buffer_;
  std::size_t position_ = 0;
  Ticks last_request_ = 0;
  Ticks period_ = 0;
  std::string mask_;
  std::string request_;
  bool counted_ = false;
};

// The weight that a whole message of the mask stands for, before the threshold.
double ScaleMessageNumber(std::string_view mask, std::string_view message);

void GenericScaleDefaults(DriverInfo& info);
void GenericScaleDialog(DriverInfo& info);
