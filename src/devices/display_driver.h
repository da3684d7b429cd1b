#pragma once

// The base of the customer displays. A derived driver supplies Write, which sends the two laid-out
// lines to its hardware.

#include <cstdint>
#include <string_view>

#include "devices/device_driver.h"

class DisplayDriver : public DeviceDriver {
 public:
  // `selector` is the selector byte of the message being shown, which Write may change.
  virtual void Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) = 0;
};
