/*
 * Gathers a fixed-size header, then the body with its seal, and hands each whole frame to the
 * callback. Partial pieces stay in the members between calls, so a frame may span chunks and a
 * chunk may hold several frames.
 */
#include "network/frame_assembler.h"

#include <algorithm>

void FrameAssembler::Expect(std::int32_t largest_body, std::size_t seal_size) {
  largest_body_ = largest_body;
  seal_size_ = seal_size;
}

bool FrameAssembler::Feed(ByteSpan chunk, const OnFrame& on_frame) {
  while (!chunk.empty()) {
    if (!in_body_) {
      const std::size_t take = std::min(kNetHeaderSize - header_.size(), chunk.size());
      header_.insert(header_.end(), chunk.begin(), chunk.begin() + take);
      chunk = chunk.subspan(take);
      if (header_.size() < kNetHeaderSize) break;
      announced_ = DecodeNetHeader(header_);
      // Checked before any body byte is stored, so largest_body_ bounds how far body_ grows.
      if (announced_.body_size < 0 || announced_.body_size > largest_body_) return false;
      in_body_ = true;
      body_.clear();
      // The seal of a frame is read with the expectation of its header.
      announced_seal_ = seal_size_;
    }
    const std::size_t whole = static_cast<std::size_t>(announced_.body_size) + announced_seal_;
    // An empty body without a seal takes 0 bytes and completes in this same pass, even with the
    // chunk used up.
    const std::size_t take = std::min(whole - body_.size(), chunk.size());
    body_.insert(body_.end(), chunk.begin(), chunk.begin() + take);
    chunk = chunk.subspan(take);
    if (body_.size() < whole) break;

    in_body_ = false;
    const ByteSpan body = ByteSpan(body_).first(static_cast<std::size_t>(announced_.body_size));
    const NetFramePtr frame = NetFrame::Received(header_, body);
    // Both buffers are reset before the callback, so the next Feed starts at a header even if the
    // callback stops this one.
    header_.clear();
    const Bytes seal(body_.end() - static_cast<std::ptrdiff_t>(announced_seal_), body_.end());
    body_.clear();
    if (!on_frame(frame, announced_.version == kNetFrameVersion, seal)) break;
  }
  return true;
}
