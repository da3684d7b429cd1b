#pragma once

// A Led ID key reader: frames of "#", five digits, a check character and "?". Its serial and USB
// kinds are told apart once per start: the USB kind greets with "USB", the serial one stays
// silent for 5 s.

#include <string>

#include "core/clock.h"
#include "devices/device_driver.h"

class Device02030001 : public DeviceDriver {
 public:
  enum class Variant { kUnknown = 0, kSerial = 1, kUsb = 2 };

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  Variant variant() const { return variant_; }

 private:
  void SetLines(bool on) const;
  void EndFrame();

  std::string frame_;
  Variant variant_ = Variant::kUnknown;
  Ticks start_ = 0;
  int polls_ = 0;
  // The lines stay on for a moment at the start.
  bool pulsing_ = false;
};

// Whether the check character fits the five digits, by either kind of reader.
bool LedIdCheckMatches(std::string_view digits, char check);
