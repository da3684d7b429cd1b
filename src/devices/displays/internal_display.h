#pragma once

// The customer display built into a terminal, behind its peripheral controller: each item goes on
// as the controller's display record, which the controller lays out.

#include "devices/display_driver.h"

class Device01020002 : public DisplayDriver {
 public:
  void Start() override;
  void Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) override;
};

// The dialog of the internal displays: "Name" and "Show system date instead of cashier date".
void InternalDisplayDialog(DriverInfo& info, std::string_view title);
