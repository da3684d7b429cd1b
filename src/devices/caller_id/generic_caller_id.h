#pragma once

// A modem that prints the caller's number after a tag ("NMBR = 212345678"): the number goes to the
// terminal of the setting TERMINAL (0: every terminal) as the caller identification's notice.

#include <string>

#include "devices/device_driver.h"

class Device08010003 : public DeviceDriver {
 public:
  static constexpr std::size_t kMostLine = 256;

  void Start() override;
  bool Poll() override;

 private:
  void HandleLine();

  std::string tag_;
  std::size_t matched_ = 0;  // Characters of the tag seen so far.
  std::string line_;
};
