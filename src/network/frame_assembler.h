#pragma once

// Puts frames together from the chunks that a connection delivers, however they are cut.

#include <functional>

#include "network/net_frame.h"

class FrameAssembler {
 public:
  // A whole frame, and whether its version is ours. The callback may drop the assembler's
  // connection by returning false; nothing more is then read from the chunk.
  using OnFrame = std::function<bool(const NetFramePtr& frame, bool valid_version)>;

  // False when a header announces a body size below zero or above kMaxNetBodySize: the stream
  // cannot be trusted from there on, and the connection must be closed.
  [[nodiscard]] bool Feed(ByteSpan chunk, const OnFrame& on_frame);

 private:
  Bytes header_;
  Bytes body_;
  NetFrameHeader announced_;
  bool in_body_ = false;
};
