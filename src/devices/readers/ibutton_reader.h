#pragma once

// An MS POS iButton reader: "|", the key's hexadecimal digits and "'" when a key is applied, "|"
// and "'" when it is taken away. The key's number is folded from the CRC-32 of its digits, as the
// stored employee and client codes hold it.

#include <string>

#include "devices/device_driver.h"

class Device02030002 : public DeviceDriver {
 public:
  static constexpr std::size_t kMostDigits = 32;

  void Start() override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

 private:
  bool enabled_ = true;
  int state_ = 0;
  std::string digits_;
};

// The decimal text that a key's digits stand for.
std::string IButtonKeyNumber(std::string_view digits);
