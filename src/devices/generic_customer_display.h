#pragma once

// A pole display on a port: plain text lines framed by configurable byte sequences for its start,
// cursor home and new line, with optional pauses for slow displays.

#include "devices/display_driver.h"

class DriverInfo;

class Device01020001 : public DisplayDriver {
 public:
  // The longest sequence of HOME, NEWLINE and INIT.
  static constexpr std::size_t kMaxSequence = 32;
  static constexpr int kPauseMs = 40;

  void Start() override;
  void Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) override;

 private:
  Bytes home_;
  Bytes new_line_;
};

// The "Generic Costumer Display" dialog: OK stores its ten keys, Cancel none.
void GenericCustomerDisplayDialog(DriverInfo& info);
// The sequence as stored: upper-case hexadecimal, or nothing when the text holds no valid bytes.
std::string NormaliseDisplaySequence(std::string_view text);
