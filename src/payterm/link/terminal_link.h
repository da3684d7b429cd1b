#pragma once

// The wait of one message on a payment terminal's line: it is sent while the terminal answers NAK
// or nothing for the ACK wait, at most `attempts` times, and once acknowledged the terminal's
// reply is awaited for the reply wait. The driver sends, reads and answers; this keeps the count
// and the clock.

#include "core/clock.h"

class TerminalLink {
 public:
  enum class Step {
    kSend,      // Send the message (again) now.
    kWait,      // Nothing to do yet.
    kNoAnswer,  // No ACK after the last attempt: the terminal is not responding.
    kTimedOut,  // Acknowledged, but no reply within the reply wait.
  };
  enum class Ack { kNone, kAck, kNak };

  explicit TerminalLink(Ticks ack_wait, int attempts = 3)
      : ack_wait_(ack_wait), attempts_(attempts) {}

  // Starts the wait of a new message.
  void Begin(Ticks reply_wait);
  // What to do now, given what the terminal sent since the last call.
  Step Next(Ack ack);
  // The reply came: the wait is over.
  void End() { state_ = State::kDone; }
  // The message goes again, as one more of the same attempts: the terminal answered that it is
  // not ready yet.
  void Resend() { state_ = State::kSend; }

  bool waiting_for_ack() const { return state_ == State::kWaitAck; }
  bool waiting_for_reply() const { return state_ == State::kWaitReply; }
  bool active() const { return state_ != State::kDone; }

 private:
  enum class State { kSend, kWaitAck, kWaitReply, kDone };

  Ticks ack_wait_;
  int attempts_;
  Ticks reply_wait_ = 0;
  State state_ = State::kDone;
  int sent_ = 0;
  Ticks since_ = 0;
};
