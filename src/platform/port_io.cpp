/*
 * Moves bytes over device files and the processor's ports. CurrentPortIo gives the replacement if
 * one is set, otherwise the one SystemPorts. Its OpenDevice wraps a non-blocking descriptor in a
 * DeviceLine, while the base class PortLine works the modem lines through the virtual
 * descriptor().
 */
#include "platform/port_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>

#include "platform/descriptor.h"

namespace platform {

namespace {

// Where the kernel offers the processor's I/O ports as a file: byte n is port n. It is opened
// once, on first use; a raw port instruction is never run, since without the right to it the
// process would be killed.
constexpr const char* kPortFile = "/dev/port";

class DeviceLine : public PortLine {
 public:
  explicit DeviceLine(Descriptor descriptor) : descriptor_(std::move(descriptor)) {}

  std::optional<std::size_t> Write(std::span<const std::uint8_t> bytes) override {
    const ssize_t written = ::write(descriptor_.number(), bytes.data(), bytes.size());
    if (written >= 0) return static_cast<std::size_t>(written);
    // A full line or an interrupting signal is no error: 0 tells the caller to try again later. A
    // short count is passed on as well, so the caller must send the rest.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return std::nullopt;
  }

  std::optional<std::size_t> Read(std::span<std::uint8_t> buffer) override {
    const ssize_t count = ::read(descriptor_.number(), buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return std::nullopt;
  }

  int descriptor() const override { return descriptor_.number(); }

 private:
  Descriptor descriptor_;
};

class SystemPorts : public PortIo {
 public:
  std::unique_ptr<PortLine> OpenDevice(const std::string& path) override {
    // O_NOCTTY keeps a serial line from becoming the process's controlling terminal, whose hang-up
    // would send it a signal.
    Descriptor descriptor(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor) return nullptr;
    return std::make_unique<DeviceLine>(std::move(descriptor));
  }

  std::uint8_t InByte(std::uint16_t port) override {
    std::uint8_t value = 0xff;
    if (PortFile() && ::pread(ports_.number(), &value, 1, port) != 1) value = 0xff;
    return value;
  }

  void OutByte(std::uint16_t port, std::uint8_t value) override {
    if (PortFile() && ::pwrite(ports_.number(), &value, 1, port) != 1) return;
  }

 private:
  bool PortFile() {
    if (!tried_) {
      // Set before the attempt, so that a failed open is not repeated at each port access.
      tried_ = true;
      ports_ = Descriptor(::open(kPortFile, O_RDWR | O_CLOEXEC));
    }
    return static_cast<bool>(ports_);
  }

  bool tried_ = false;
  Descriptor ports_;
};

PortIo* replacement = nullptr;

}  // namespace

ModemSignals PortLine::Signals() const {
  int bits = 0;
  // The request fails on a device without modem lines, and the defaults of ModemSignals then
  // stand.
  if (descriptor() < 0 || ::ioctl(descriptor(), TIOCMGET, &bits) != 0) return {};
  return {.cts = (bits & TIOCM_CTS) != 0,
          .dsr = (bits & TIOCM_DSR) != 0,
          .ring = (bits & TIOCM_RNG) != 0,
          .carrier_detect = (bits & TIOCM_CAR) != 0};
}

void PortLine::SetControl(ModemControl control, bool on) {
  if (descriptor() < 0) return;
  // Break is no bit among the modem lines; it has requests of its own to start and stop it.
  if (control == ModemControl::kBreak) {
    ::ioctl(descriptor(), on ? TIOCSBRK : TIOCCBRK);
    return;
  }
  // The requests below set or clear just the given bit, so changing DTR leaves RTS alone.
  const int bit = control == ModemControl::kDtr ? TIOCM_DTR : TIOCM_RTS;
  ::ioctl(descriptor(), on ? TIOCMBIS : TIOCMBIC, &bit);
}

PortIo& SystemPortIo() {
  static SystemPorts ports;
  return ports;
}

PortIo& CurrentPortIo() { return replacement ? *replacement : SystemPortIo(); }

void ReplacePortIo(PortIo* port_io) { replacement = port_io; }

}  // namespace platform
