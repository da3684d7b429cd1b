#pragma once

// The IBM SurePOS controller on one serial port, with its two cash drawers on slots 1 and 2. It
// reports both drawers in one status byte, which the drivers' drawers are told as it comes.

#include <cstdint>

#include "devices/device_driver.h"

class Device05010006 : public DeviceDriver {
 public:
  static constexpr std::uint8_t kAskStatus = 0x06;
  static constexpr std::uint8_t kOpenFirst = 0x07;

  // Whether the status byte reports the drawer (0 or 1) open.
  static bool DrawerOpen(std::uint8_t status, int drawer);

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan) override { return 0; }
};
