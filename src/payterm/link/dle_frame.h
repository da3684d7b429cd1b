#pragma once

// The DLE framing of the terminals that frame their messages so (Netpay, ParaRede, GFI):
// DLE STX, the message with every DLE doubled, DLE ETX, and a check byte that is the XOR of every
// byte after DLE STX up to and including DLE ETX. A single ACK or NAK outside a frame answers the
// last frame sent.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"

namespace control_byte {
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kDle = 0x10;
inline constexpr std::uint8_t kNak = 0x15;
inline constexpr std::uint8_t kEtb = 0x17;
}  // namespace control_byte

Bytes DleFrame(std::string_view message);

// Finds the frames in the bytes that a terminal sends, one byte at a time.
class DleFrameReceiver {
 public:
  // The most that a frame holds; a longer one is dropped and the search starts again.
  static constexpr std::size_t kCapacity = 1024;

  enum class Event {
    kNone,
    kAck,
    kNak,
    kFrame,     // message() holds it, without its doubled DLEs.
    kBadFrame,  // Its check byte was wrong: answer NAK.
  };

  Event Take(std::uint8_t byte);
  const std::string& message() const { return message_; }
  // Forgets a frame begun.
  void Reset();

 private:
  enum class State { kOutside, kOutsideDle, kData, kDataDle, kCheck };

  State state_ = State::kOutside;
  std::string message_;
  std::uint8_t check_ = 0;
};
