/*
 * Builds STX frames and finds them in incoming bytes; both directions take the XOR over what
 * follows the STX.
 */
#include "payterm/link/stx_frame.h"

#include "payterm/link/dle_frame.h"

using namespace control_byte;

Bytes StxFrame(std::string_view message) {
  Bytes frame;
  frame.reserve(message.size() + 3);
  frame.push_back(kStx);
  // For the message "A" the check byte is 0x41 ^ 0x03 = 0x42.
  std::uint8_t check = kEtx;
  for (const char c : message) {
    frame.push_back(static_cast<std::uint8_t>(c));
    check ^= static_cast<std::uint8_t>(c);
  }
  frame.push_back(kEtx);
  frame.push_back(check);
  return frame;
}

void StxFrameReceiver::Reset() {
  taken_.clear();
  check_ = 0;
}

StxFrameReceiver::Event StxFrameReceiver::Take(std::uint8_t byte) {
  if (taken_.size() >= capacity_) Reset();
  // Until the byte after the STX is taken, a control byte answers the last frame sent.
  if (taken_.size() < 2) {
    if (byte == kAck) return Event::kAck;
    if (byte == kNak) return Event::kNak;
  }
  if (taken_.empty() && byte != kStx) return Event::kNone;
  if (!taken_.empty()) check_ ^= byte;
  // After an ETX this byte is the check byte: already XORed in, it brings a good frame to 0. It
  // never enters taken_, so the message is taken_ without its first and last byte.
  if (taken_.size() >= 2 && static_cast<std::uint8_t>(taken_.back()) == kEtx) {
    const bool good = check_ == 0;
    message_ = good ? taken_.substr(1, taken_.size() - 2) : std::string();
    Reset();
    return good ? Event::kFrame : Event::kBadFrame;
  }
  taken_ += static_cast<char>(byte);
  return Event::kNone;
}
