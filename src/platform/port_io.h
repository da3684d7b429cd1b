#pragma once

// The way to the machine's device ports, so that a test can put a line of its own at the far end.
// A port driver opens its device file here and moves bytes without ever blocking; a driver that
// speaks to the processor's I/O ports (a printer port's registers) reads and writes them here.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform {

// The modem lines that a serial line reports.
struct ModemSignals {
  bool cts = true;
  bool dsr = true;
  bool ring = false;
  bool carrier_detect = false;
};

// The modem lines that a serial line drives.
enum class ModemControl { kDtr, kRts, kBreak };

// One open device: a printer port's device file, a serial line, a pseudo-terminal.
class PortLine {
 public:
  virtual ~PortLine() = default;

  // Neither blocks. The count moved, 0 when the line takes or holds nothing now; empty on an
  // error, after which the line is of no further use.
  virtual std::optional<std::size_t> Write(std::span<const std::uint8_t> bytes) = 0;
  virtual std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) = 0;
  // For a wait to watch; -1 when there is none.
  virtual int descriptor() const { return -1; }

  // A line without modem lines (a pseudo-terminal, a printer port) reads CTS and DSR on, and
  // ignores the controls.
  virtual ModemSignals Signals() const;
  virtual void SetControl(ModemControl control, bool on);
};

class PortIo {
 public:
  virtual ~PortIo() = default;

  // Opens an existing device file for reading and writing, without blocking; null when it cannot
  // be opened.
  virtual std::unique_ptr<PortLine> OpenDevice(const std::string& path) = 0;
  // The processor's I/O ports. Without access, a read gives 0xFF and a write does nothing.
  virtual std::uint8_t InByte(std::uint16_t port) = 0;
  virtual void OutByte(std::uint16_t port, std::uint8_t value) = 0;
};

PortIo& SystemPortIo();
// The system's, unless a test has replaced it.
PortIo& CurrentPortIo();
// Null brings the system's back.
void ReplacePortIo(PortIo* port_io);

// The program's direct access to the processor's I/O ports, through the current PortIo.
inline std::uint8_t PortInByte(std::uint16_t port) { return CurrentPortIo().InByte(port); }
inline void PortOutByte(std::uint16_t port, std::uint8_t value) {
  CurrentPortIo().OutByte(port, value);
}

}  // namespace platform
