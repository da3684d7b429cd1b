#pragma once

// A frame of the terminal network: a 12-byte header and the body, whose first byte is the message
// type. Every field is little-endian:
//   u16 version 0x0105, u16 reference count (sent, never read), i16 source, i16 destination,
//   i32 body size, then the body.
// A frame is built once and shared by every queue that holds it.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/bytes.h"

inline constexpr std::uint16_t kNetFrameVersion = 0x0105;
inline constexpr std::size_t kNetHeaderSize = 12;
// A received header announcing more is not a frame of ours, and its connection is closed. It is
// well above the largest frames: the 1 MiB ping block, whole-file transactions, remote-file
// replies.
inline constexpr std::int32_t kMaxNetBodySize = 64 * 1024 * 1024;

// Destinations besides a terminal's number.
inline constexpr int kToEveryTerminal = 0;
inline constexpr int kToAllButSource = -1;
inline constexpr int kToServer = 1;

struct NetFrameHeader {
  std::uint16_t version = kNetFrameVersion;
  int source = 0;
  int destination = 0;
  std::int32_t body_size = 0;
};

class NetFrame {
 public:
  static std::shared_ptr<const NetFrame> Create(int source, int destination, ByteSpan body);
  // A frame as it arrived, its header byte for byte, so that its seal covers every one of them.
  static std::shared_ptr<const NetFrame> Received(ByteSpan header, ByteSpan body);

  int source() const { return header_.source; }
  int destination() const { return header_.destination; }
  ByteSpan body() const { return ByteSpan(wire_).subspan(kNetHeaderSize); }
  // The type byte; 0 for an empty body.
  std::uint8_t type() const { return body().empty() ? 0 : body()[0]; }
  // Header and body, as they are sent.
  ByteSpan wire() const { return wire_; }

 private:
  NetFrameHeader header_;
  Bytes wire_;
};

using NetFramePtr = std::shared_ptr<const NetFrame>;

// The header as it travels. Reading needs exactly kNetHeaderSize bytes.
Bytes EncodeNetHeader(const NetFrameHeader& header);
NetFrameHeader DecodeNetHeader(ByteSpan bytes);
