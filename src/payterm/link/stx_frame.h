#pragma once

// The STX framing of the terminals of the interbank message family: STX, the message as it
// stands (there is no escaping), ETX, and a check byte that is the XOR of every message byte and
// of the ETX. An accepted frame is answered by one ACK, a bad one by one NAK; a single ACK or NAK
// outside a frame answers the last frame sent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"

Bytes StxFrame(std::string_view message);

// Finds the frames in the bytes that a terminal sends, one byte at a time. The byte after the
// first ETX is the check byte, so a message cannot hold an ETX.
class StxFrameReceiver {
 public:
  enum class Event {
    kNone,
    kAck,
    kNak,
    kFrame,     // message() holds it, without STX, ETX and check byte.
    kBadFrame,  // Its check byte was wrong: answer NAK.
  };

  // `capacity`: the most bytes that a frame, STX to ETX, may take; at that count what was taken
  // is dropped and the search starts again.
  explicit StxFrameReceiver(std::size_t capacity) : capacity_(capacity) {}

  Event Take(std::uint8_t byte);
  const std::string& message() const { return message_; }
  // Forgets a frame begun.
  void Reset();

 private:
  std::size_t capacity_;
  std::string taken_;  // From the STX on.
  std::string message_;
  std::uint8_t check_ = 0;
};
