#pragma once

// The Jarltech Series 8100 peripheral controller on one serial port, which fans out to the
// printers on its AUX1 to AUX4 ports (slots 1 to 4), the magnetic card reader (5), the internal
// customer display (6), slot 7 and the cash drawer (8). At start it takes a fixed command
// sequence, then a configuration block one byte per acknowledgement (0xFA); a controller that
// stops acknowledging for 20 s is reported as not found and the driver stays failed.

#include <array>
#include <cstdint>

#include "core/clock.h"
#include "devices/device_driver.h"

class DriverInfo;

class Device05010001 : public DeviceDriver {
 public:
  static constexpr std::uint8_t kAcknowledge = 0xFA;
  static constexpr std::size_t kPrinterSlots = 4;
  static constexpr std::size_t kCardReaderSlot = 4;
  static constexpr std::size_t kDisplaySlot = 5;
  static constexpr std::size_t kSlot7 = 6;
  static constexpr std::size_t kDrawerSlot = 7;
  static constexpr int kMaxPacket = 40;
  static constexpr Ticks kUploadTimeout = 20 * kTicksPerSecond;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;

  // The block uploaded at start: 4-byte records 0xAA, bank, register, value, then 0xCC.
  static Bytes ConfigurationBlock(const DriverInfo& settings);
  bool uploading() const { return upload_position_ >= 0; }

 private:
  void Upload();
  void Write(ByteSpan bytes) const;
  void ShowDisplay(const DeviceLink& display) const;
  void ServePrinters();

  int upload_position_ = -1;
  Ticks last_step_ = 0;
  Bytes block_;
  std::array<Ticks, kPrinterSlots> last_packet_{};
};

void JarltechDialog(DriverInfo& info);
void JarltechDefaults(DriverInfo& info);
