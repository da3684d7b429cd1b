#pragma once

// "Serial Port": an RS-232 line for the device on its one output slot. Each poll reads what the
// line received into the pipe and writes up to 8 queued bytes, honouring the hardware handshake
// with a time-out. A port that cannot be opened is tried again every 5 s, with one error for the
// operator; a line that blocks a write is closed and reopened the same way, its bytes kept.

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/clock.h"
#include "devices/device_driver.h"
#include "devices/device_settings.h"
#include "platform/port_io.h"
#include "platform/serial_line.h"

// The bits of HANDSHAKE.
namespace serial_handshake {
inline constexpr int kDtrDsr = 1;
inline constexpr int kCtsRts = 2;
inline constexpr int kXonXoff = 4;
}  // namespace serial_handshake

// The line settings of a configured port, from its stored keys, which may hold the old index
// values of the rate and the data bits.
platform::SerialSettings SerialSettingsOf(const DriverInfo& settings);
// BAUDRATE in bits per second: an index below 1200 as it maps, a rate not offered as 9600.
int SerialBitsPerSecond(int stored);
int SerialDataBits(int stored);

class Device06020004 : public DeviceDriver {
 public:
  static constexpr std::size_t kWriteSize = 8;
  static constexpr std::size_t kReadSize = 256;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

 private:
  // Opens the line; a reopening keeps the bytes that the line has not taken yet.
  void Open(bool keep_output);
  void Fail();
  void WriteOutput(const DeviceLink& link);

  Bytes write_buffer_;  // Taken from the pipe, not yet taken by the line.
  bool reading_enabled_ = true;
  // The port as the configuration made it: it outlives a failed opening, so that only the first
  // failure reaches the operator.
  bool configured_ = false;
  std::unique_ptr<platform::PortLine> line_;
  Ticks failed_at_ = 0;
  std::optional<Ticks> ready_deadline_;
};

// The choices that the settings offer for the key; none for a key without any.
std::span<const SettingChoice> SerialSettingChoices(std::string_view key);
// The port's settings window: its name, address and time-out, and a list for every choice.
void SerialPortDialog(DriverInfo& info);
