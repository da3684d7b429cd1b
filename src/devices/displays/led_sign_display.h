#pragma once

// The Velleman MML30G LED message sign: each item goes out as tagged frames, one a line, each
// closed by its check value and "<E>". The sign shows no idle screen.

#include "devices/display_driver.h"

class Device01020005 : public DisplayDriver {
 public:
  void Start() override;
  bool Poll() override;
  void Write(std::uint8_t& selector, std::string_view line1, std::string_view line2) override;

  // The frame as queued: its text, its check value in two hexadecimal digits and "<E>".
  static std::string Frame(std::string_view text);

 private:
  void Send(std::string_view text) const;
};
