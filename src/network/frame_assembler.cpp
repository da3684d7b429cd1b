#include "network/frame_assembler.h"

#include <algorithm>

bool FrameAssembler::Feed(ByteSpan chunk, const OnFrame& on_frame) {
  while (!chunk.empty()) {
    if (!in_body_) {
      const std::size_t take = std::min(kNetHeaderSize - header_.size(), chunk.size());
      header_.insert(header_.end(), chunk.begin(), chunk.begin() + take);
      chunk = chunk.subspan(take);
      if (header_.size() < kNetHeaderSize) break;
      announced_ = DecodeNetHeader(header_);
      header_.clear();
      if (announced_.body_size < 0 || announced_.body_size > kMaxNetBodySize) return false;
      in_body_ = true;
      body_.clear();
    }
    const std::size_t missing = static_cast<std::size_t>(announced_.body_size) - body_.size();
    const std::size_t take = std::min(missing, chunk.size());
    body_.insert(body_.end(), chunk.begin(), chunk.begin() + take);
    chunk = chunk.subspan(take);
    if (body_.size() < static_cast<std::size_t>(announced_.body_size)) break;

    in_body_ = false;
    const NetFramePtr frame = NetFrame::Create(announced_.source, announced_.destination, body_);
    body_.clear();
    if (!on_frame(frame, announced_.version == kNetFrameVersion)) break;
  }
  return true;
}
