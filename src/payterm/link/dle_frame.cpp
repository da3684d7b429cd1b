#include "payterm/link/dle_frame.h"

using namespace control_byte;

Bytes DleFrame(std::string_view message) {
  Bytes frame = {kDle, kStx};
  std::uint8_t check = 0;
  const auto put = [&](std::uint8_t byte) {
    frame.push_back(byte);
    check ^= byte;
  };
  for (const char c : message) {
    const auto byte = static_cast<std::uint8_t>(c);
    put(byte);
    if (byte == kDle) put(byte);
  }
  put(kDle);
  put(kEtx);
  frame.push_back(check);
  return frame;
}

void DleFrameReceiver::Reset() {
  state_ = State::kOutside;
  message_.clear();
  check_ = 0;
}

DleFrameReceiver::Event DleFrameReceiver::Take(std::uint8_t byte) {
  switch (state_) {
    case State::kOutside:
      if (byte == kAck) return Event::kAck;
      if (byte == kNak) return Event::kNak;
      if (byte == kDle) state_ = State::kOutsideDle;
      return Event::kNone;
    case State::kOutsideDle:
      if (byte == kStx) {
        message_.clear();
        check_ = 0;
        state_ = State::kData;
      } else {
        state_ = byte == kDle ? State::kOutsideDle : State::kOutside;
      }
      return Event::kNone;
    case State::kData:
      check_ ^= byte;
      if (byte == kDle) {
        state_ = State::kDataDle;
      } else if (message_.size() < kCapacity) {
        message_ += static_cast<char>(byte);
      } else {
        Reset();
      }
      return Event::kNone;
    case State::kDataDle:
      check_ ^= byte;
      if (byte == kDle) {
        if (message_.size() >= kCapacity) {
          Reset();
        } else {
          message_ += static_cast<char>(kDle);
          state_ = State::kData;
        }
      } else if (byte == kEtx) {
        state_ = State::kCheck;
      } else if (byte == kStx) {
        // A new frame begins inside the old one, which is lost.
        message_.clear();
        check_ = 0;
        state_ = State::kData;
      } else {
        Reset();
      }
      return Event::kNone;
    case State::kCheck: {
      const bool good = (check_ ^ byte) == 0;
      state_ = State::kOutside;
      check_ = 0;
      if (good) return Event::kFrame;
      message_.clear();
      return Event::kBadFrame;
    }
  }
  return Event::kNone;
}
