#pragma once

// "Parallel Port": the printer port LPT1-LPT3, written without blocking through its device file
// (/dev/lp0 for port 1, or DEV itself when it is a path). Bytes that the port does not take at
// once stay pending and are tried again at every poll; after 30 s the consumer learns that they
// were not delivered. The port's status, data and control registers are reached through the
// processor's I/O ports for the port-control requests.

#include <array>
#include <memory>
#include <string>

#include "core/clock.h"
#include "devices/device_driver.h"
#include "platform/port_io.h"

// The device file of a configured port, and its I/O base address (0 when it has none).
struct ParallelPortAddress {
  std::string path;
  std::uint16_t base = 0;
};
ParallelPortAddress ParallelPortAddressOf(const DriverInfo& settings);

class Device06010001 : public DeviceDriver {
 public:
  static constexpr std::size_t kWriteSize = 80;
  // The status register reads with these bits inverted.
  static constexpr std::uint8_t kStatusInversion = 0x78;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

 private:
  void WritePending();

  std::uint16_t base_ = 0;
  std::array<std::uint8_t, kWriteSize> write_buffer_{};
  std::size_t write_fill_ = 0;
  std::string path_;
  bool opened_ = false;  // Started, and the device was there.
  std::unique_ptr<platform::PortLine> line_;
  Ticks reopen_tried_ = 0;
  Ticks pending_since_ = 0;  // 0: no time runs.
};
