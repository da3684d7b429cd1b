#pragma once

// Puts frames together from the chunks that a connection delivers, however they are cut. Until the
// connection has proved the site key its frames are hellos, small and without a seal; after that
// each frame is followed by its seal (network/site_link.h).

#include <functional>

#include "network/net_frame.h"

class FrameAssembler {
 public:
  // A whole frame, whether its version is ours, and the seal that followed it (empty while there
  // is none). The callback may drop the assembler's connection by returning false; nothing more
  // is then read from the chunk.
  using OnFrame = std::function<bool(const NetFramePtr& frame, bool valid_version, ByteSpan seal)>;

  // False when a header announces a body size below zero or above the largest expected: the
  // stream cannot be trusted from there on, and the connection must be closed. The body is not
  // read then.
  [[nodiscard]] bool Feed(ByteSpan chunk, const OnFrame& on_frame);

  // From the next header on: the largest body taken, and the size of the seal after each frame.
  // The callback may change them for the rest of its chunk.
  void Expect(std::int32_t largest_body, std::size_t seal_size);

 private:
  std::int32_t largest_body_ = kMaxNetBodySize;
  std::size_t seal_size_ = 0;
  Bytes header_;
  Bytes body_;
  NetFrameHeader announced_;
  std::size_t announced_seal_ = 0;
  bool in_body_ = false;
};
