#pragma once

// A Strong RFID board, asked for its status every 250 ms. An answer that carries a card is
// acknowledged, and its card delivered, when it differs from the answer before.

#include <string>

#include "core/clock.h"
#include "devices/device_driver.h"

class Device02040001 : public DeviceDriver {
 public:
  static constexpr std::size_t kMostFrameBytes = 128;

  void Start() override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

 private:
  void Handle(const std::string& frame);
  void SendCommand(std::string_view command) const;

  std::string buffer_;
  bool in_frame_ = false;
  std::string last_frame_;
  Ticks last_request_ = 0;
};

// 0x01, the board in three digits, the command, its check in four characters, 0x0D.
std::string StrongRfidFrame(int board, std::string_view command);
