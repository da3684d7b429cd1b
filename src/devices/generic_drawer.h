#pragma once

// A cash drawer on a drawer slot of the device that drives its solenoid and reads its sensor: a
// printer's drawer kick, a controller's drawer port. It keeps openings 1.5 s apart and, with a
// terminal to notify, asks for the drawer's state every 2 s and reports each answer there.

#include <optional>

#include "core/clock.h"
#include "devices/device_driver.h"

class Device07010001 : public DeviceDriver {
 public:
  // What the drawer writes to its provider.
  static constexpr std::uint8_t kOpenCommand = 0x01;
  static constexpr std::uint8_t kStatusCommand = 0x02;
  // The device message that opens it.
  static constexpr std::uint8_t kOpenMessage = 1;

  void Start() override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

 private:
  void Report(bool open) const;

  // Empty until the first opening or request: a drawer opens at once after the start.
  std::optional<Ticks> last_opening_;
  std::optional<Ticks> last_request_;
  bool answered_ = true;
};
