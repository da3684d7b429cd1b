/*
 * Collects STX blocks byte by byte and joins their texts: block_ and check_ start afresh with each
 * block, while taken_ and message_ run on until the block that ends in ETX.
 */
#include "payterm/link/stx_blocks.h"

#include "payterm/link/dle_frame.h"

using namespace control_byte;

void StxBlockReceiver::DropBlock() {
  block_.clear();
  check_ = 0;
}

void StxBlockReceiver::Reset() {
  DropBlock();
  taken_ = 0;
  in_message_ = false;
}

StxBlockReceiver::Event StxBlockReceiver::Take(std::uint8_t byte) {
  if (block_.size() >= capacity_) Reset();
  if (taken_ == 0) {
    if (byte != kStx) return Event::kNone;
    message_.clear();
  }
  if (taken_ == 1) in_message_ = true;
  // A block's check starts from STX, so that its own STX counts for nothing.
  check_ ^= block_.empty() ? kStx ^ byte : byte;
  block_ += static_cast<char>(byte);
  ++taken_;
  // The byte before the newest decides: once it is ETB or ETX, the newest is the check byte, and
  // with it a good block's XOR comes to 0.
  if (block_.size() < 3) return Event::kNone;
  const auto ender = static_cast<std::uint8_t>(block_[block_.size() - 2]);
  if (ender != kEtx && ender != kEtb) return Event::kNone;
  const bool good = check_ == 0;
  if (good) message_ += block_.substr(1, block_.size() - 3);
  if (ender == kEtx) {
    Reset();
    return good ? Event::kMessage : Event::kBadMessage;
  }
  DropBlock();
  return good ? Event::kBlock : Event::kBadBlock;
}
