#pragma once

// A customer display drawn as a window on the terminal's own screen. The window opens with the
// first item, shows the lines of every item that comes while it is open and closes by itself 30 s
// after it opened; one window serves all virtual displays, the first to open it owns it.

#include <string>

#include "devices/display_driver.h"

class Device01020004 : public DisplayDriver {
 public:
  static constexpr Ticks kShownFor = 30 * kTicksPerSecond;

  void Start() override;
  bool Stop(bool) override { return true; }
  bool Poll() override { return true; }
  int Message(ByteSpan bytes) override;
  void Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) override;
};

// The lines that the virtual displays wrote last, shared by all of them.
struct VirtualDisplayLines {
  std::string first;
  std::string second;
};
const VirtualDisplayLines& VirtualDisplayTexts();
