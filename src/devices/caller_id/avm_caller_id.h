#pragma once

// An ISDN box that reports its four terminal ports in records between two bytes 0x7E: when a port
// leaves its resting state, the number last reported for it goes to the port's terminal.

#include <array>
#include <string>

#include "devices/device_driver.h"

class Device08010002 : public DeviceDriver {
 public:
  static constexpr std::size_t kMostRecord = 512;
  static constexpr int kPorts = 4;

  bool Poll() override;

 private:
  void HandleRecord();

  Bytes record_;
  std::array<std::uint8_t, kPorts> states_{};
  std::array<std::string, kPorts> numbers_;
};
