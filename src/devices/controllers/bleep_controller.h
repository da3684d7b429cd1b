#pragma once

// The Bleep TS650's controller on one serial port: its internal display (slot 1), the magnetic
// stripe reader and identification key (slot 2) and two drawers (slots 3 and 4), which this
// terminal cannot open.

#include <cstdint>

#include "devices/device_driver.h"

class DriverInfo;

class Device05010005 : public DeviceDriver {
 public:
  static constexpr std::size_t kMaxReceived = 255;
  static constexpr std::size_t kKeyBlock = 17;  // 0xF1 and the key's 16 bytes.

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  // The number under which an identification key's 16 bytes are read, as the employees' stored
  // key codes hold it.
  static std::uint32_t KeyNumber(ByteSpan key);

 private:
  enum class Mode { kIdle, kKey, kTrack };

  void Receive(std::uint8_t byte);

  Mode mode_ = Mode::kIdle;
  Bytes received_;
  std::uint8_t drawer_answer_ = 0xFF;
};

void BleepDialog(DriverInfo& info);
void BleepDefaults(DriverInfo& info);
