#pragma once

// The POS PAR Microsystems terminal's own peripherals, on its I/O ports: the customer display of
// two lines of 40 (slot 1), the cash drawer (slot 2) and the magnetic stripe reader (slot 3).

#include <cstdint>

#include "devices/device_driver.h"

class DriverInfo;

class Device05010002 : public DeviceDriver {
 public:
  static constexpr std::uint16_t kDrawerPort = 0x200;
  static constexpr std::uint16_t kStatusPort = 0x201;  // Also the display's data.
  static constexpr std::uint16_t kTrack1Port = 0x202;
  static constexpr std::uint16_t kTrack2Port = 0x203;
  static constexpr std::uint16_t kContrastPort = 0x2E4;
  static constexpr std::uint8_t kSolenoid = 0x10;
  static constexpr std::uint8_t kTrack1Ready = 0x01;
  static constexpr std::uint8_t kTrack2Ready = 0x02;
  static constexpr std::uint8_t kNoCardRead = 0x04;
  static constexpr std::uint8_t kDisplayBusy = 0x80;
  // A card read that the reader does not end within this is dropped, and the reader is not read
  // again until it ends the read.
  static constexpr int kCardReadLimitMs = 3000;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;

  bool display_gone() const { return display_gone_; }

 private:
  void DisplayByte(std::uint8_t byte);
  void DisplayBytes(ByteSpan bytes);
  void ClearDisplay();
  void StepContrast(int steps);
  void ShowDisplay(const DeviceLink& display);
  void OpenDrawer();
  void ReadCard(const DeviceLink& reader);

  bool display_gone_ = false;
  // A read was dropped because the reader never ended it: no new read begins until the reader
  // reports that no card is being read.
  bool card_read_stuck_ = false;
};

void PosParDialog(DriverInfo& info);
void PosParDefaults(DriverInfo& info);
