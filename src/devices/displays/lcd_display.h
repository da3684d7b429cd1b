#pragma once

// The NCR 7460's character LCD on a parallel port: the data register carries each byte, the
// control register the enable strobe (bit 0, active low) and the register select (bit 3).

#include "devices/display_driver.h"

class Device01020003 : public DisplayDriver {
 public:
  static constexpr std::uint8_t kEnable = 0x01;
  static constexpr std::uint8_t kInit = 0x04;
  static constexpr std::uint8_t kCommandMode = 0x08;

  void Start() override;
  void Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) override;

 private:
  void SetControl(std::uint8_t bits, bool set);
  void WriteByte(std::uint8_t byte);
  void Command(std::uint8_t command, int wait_ms = 0);
  void Character(char character);

  std::uint8_t control_ = 0;
};
