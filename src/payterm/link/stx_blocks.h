#pragma once

// The answers of the terminals that send a long message in STX blocks: each block is STX, its
// text, ETB when more blocks follow or ETX for the last, and a check byte that is the XOR of the
// text and of the ETB or ETX, as in an STX frame (stx_frame.h). Each good block is answered ACK,
// a bad one NAK, and the terminal sends it again.

#include <cstddef>
#include <cstdint>
#include <string>

class StxBlockReceiver {
 public:
  enum class Event {
    kNone,
    kBlock,       // A good block that more follow: answer ACK.
    kBadBlock,    // Dropped: answer NAK, and it is read afresh when it comes again.
    kMessage,     // message() holds the texts of all its blocks, joined.
    kBadMessage,  // Its last block's check byte was wrong: answer NAK.
  };

  // `capacity`: the most bytes that one block may take; at that count the block is dropped.
  explicit StxBlockReceiver(std::size_t capacity) : capacity_(capacity) {}

  // Whether a message has begun past its STX: a control byte that the terminal sends then is
  // data, and outside one it is the caller's to answer.
  bool in_message() const { return in_message_; }
  Event Take(std::uint8_t byte);
  const std::string& message() const { return message_; }
  // Forgets a message begun.
  void Reset();

 private:
  void DropBlock();

  std::size_t capacity_;
  std::string block_;  // From its STX on.
  std::string message_;
  std::size_t taken_ = 0;  // Bytes of the message so far.
  std::uint8_t check_ = 0;
  bool in_message_ = false;
};
