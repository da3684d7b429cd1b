#pragma once

// The graphical customer display of the terminal's own screen: it takes the content and mode
// messages that outside programs send it, keeps the video screen saver from starting while it
// runs, and with AUTOMATIC shows itself at start.

#include "devices/display_driver.h"

class Device01020006 : public DisplayDriver {
 public:
  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override { return true; }
  int Message(ByteSpan bytes) override;
  void Write(std::uint8_t&, std::string_view, std::string_view) override {}

 private:
  bool holding_screen_saver_ = false;
};
