#pragma once

// Serial lines on the system's terminal interface. A port is named as the shop names it: "COMn"
// is the machine's n-th serial port, /dev/ttyS(n-1); a name that begins with "/" is a device path
// used as it is (a USB adapter, a pseudo-terminal). The line never blocks.
//
// The system offers no output flow control on DSR: a caller that wants it reads the signal from
// the line's Signals() before it writes.

#include <memory>
#include <string>
#include <string_view>

#include "platform/port_io.h"

struct termios;

namespace platform {

enum class SerialParity { kNone = 0, kOdd = 1, kEven = 2, kMark = 3, kSpace = 4 };

// How DTR and RTS are driven once the line is open.
enum class LineControl { kOff, kOn, kHandshake };

struct SerialSettings {
  int bits_per_second = 9600;
  int data_bits = 8;  // 5 to 8.
  bool two_stop_bits = false;
  SerialParity parity = SerialParity::kNone;
  bool xon_xoff = false;  // Output paused by XOFF, resumed by XON.
  LineControl dtr = LineControl::kOn;
  LineControl rts = LineControl::kOn;  // Handshake: output waits for CTS.
};

// Raw bytes both ways and the frame, speed and flow control of the settings; false for a speed
// that the system does not offer.
bool ApplySerialSettings(const SerialSettings& settings, termios& line);

// The device path of a port name; empty for a name that is neither.
std::string SerialDevicePath(std::string_view name);

struct SerialOpening {
  std::unique_ptr<PortLine> line;  // Null when it failed.
  std::string error;               // Why, for the operator.
};

// Opens the named port through the current PortIo and sets it up. A line that is no terminal
// (one that a test supplies) is taken as it is.
SerialOpening OpenSerialLine(std::string_view name, const SerialSettings& settings);

}  // namespace platform
