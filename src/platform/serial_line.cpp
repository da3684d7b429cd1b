#include "platform/serial_line.h"

#include <termios.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace platform {
namespace {

constexpr std::pair<int, speed_t> kSpeeds[] = {
    {1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

constexpr tcflag_t kDataBits[] = {CS5, CS6, CS7, CS8};

std::optional<speed_t> SpeedCode(int bits_per_second) {
  for (const auto& [bits, code] : kSpeeds) {
    if (bits == bits_per_second) return code;
  }
  return std::nullopt;
}

std::string SystemError(std::string_view path, int error) {
  return std::string(path) + ": " + std::strerror(error);
}

std::optional<std::string> Configure(int descriptor, std::string_view path,
                                     const SerialSettings& settings) {
  termios line{};
  if (::tcgetattr(descriptor, &line) != 0) {
    // Not a terminal: a line that stands in for one.
    return errno == ENOTTY ? std::nullopt : std::optional(SystemError(path, errno));
  }
  if (!ApplySerialSettings(settings, line)) return std::string(path) + ": unsupported speed";
  if (::tcsetattr(descriptor, TCSANOW, &line) != 0) return SystemError(path, errno);
  return std::nullopt;
}

}  // namespace

bool ApplySerialSettings(const SerialSettings& settings, termios& line) {
  const std::optional<speed_t> speed = SpeedCode(settings.bits_per_second);
  if (!speed) return false;
  ::cfmakeraw(&line);
  ::cfsetispeed(&line, *speed);
  ::cfsetospeed(&line, *speed);
  line.c_cflag |= CLOCAL | CREAD;
  line.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  line.c_cflag |= kDataBits[std::clamp(settings.data_bits, 5, 8) - 5];
  if (settings.two_stop_bits) line.c_cflag |= CSTOPB;
  switch (settings.parity) {
    case SerialParity::kNone: break;
    case SerialParity::kOdd: line.c_cflag |= PARENB | PARODD; break;
    case SerialParity::kEven: line.c_cflag |= PARENB; break;
    case SerialParity::kMark: line.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SerialParity::kSpace: line.c_cflag |= PARENB | CMSPAR; break;
  }
  if (settings.rts == LineControl::kHandshake) line.c_cflag |= CRTSCTS;
  line.c_iflag &= ~(IXON | IXOFF | IXANY);
  if (settings.xon_xoff) line.c_iflag |= IXON | IXOFF;
  // Reads return at once with what is there.
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
  return true;
}

std::string SerialDevicePath(std::string_view name) {
  if (name.starts_with('/')) return std::string(name);
  if (name.size() < 4 || std::toupper(name[0]) != 'C' || std::toupper(name[1]) != 'O' ||
      std::toupper(name[2]) != 'M') {
    return {};
  }
  int number = 0;
  const auto [end, error] = std::from_chars(name.data() + 3, name.data() + name.size(), number);
  if (error != std::errc() || end != name.data() + name.size() || number < 1) return {};
  return "/dev/ttyS" + std::to_string(number - 1);
}

SerialOpening OpenSerialLine(std::string_view name, const SerialSettings& settings) {
  const std::string path = SerialDevicePath(name);
  if (path.empty()) return {nullptr, std::string(name) + ": no such serial port"};
  errno = 0;
  std::unique_ptr<PortLine> line = CurrentPortIo().OpenDevice(path);
  if (!line) return {nullptr, SystemError(path, errno ? errno : ENOENT)};
  if (line->descriptor() >= 0) {
    if (std::optional<std::string> error = Configure(line->descriptor(), path, settings)) {
      return {nullptr, std::move(*error)};
    }
  }
  // DTR has no handshake of the system's: it stays on.
  line->SetControl(ModemControl::kDtr, settings.dtr != LineControl::kOff);
  if (settings.rts != LineControl::kHandshake) {
    line->SetControl(ModemControl::kRts, settings.rts == LineControl::kOn);
  }
  return {std::move(line), {}};
}

}  // namespace platform
