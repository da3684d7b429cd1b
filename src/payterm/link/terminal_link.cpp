/*
 * Steps one message through send, ACK wait and reply wait, by the clock at each call of Next.
 * Begin must come first, as a fresh link counts as done and only answers kWait.
 */
#include "payterm/link/terminal_link.h"

void TerminalLink::Begin(Ticks reply_wait) {
  reply_wait_ = reply_wait;
  state_ = State::kSend;
  sent_ = 0;
  since_ = TickClock();
}

TerminalLink::Step TerminalLink::Next(Ack ack) {
  const Ticks now = TickClock();
  switch (state_) {
    case State::kWaitAck:
      if (ack == Ack::kAck) {
        state_ = State::kWaitReply;
        since_ = now;
        return Step::kWait;
      }
      // A NAK or an expired wait falls through to another send; with 3 attempts, the fourth pass
      // gives kNoAnswer.
      if (ack == Ack::kNone && now - since_ <= ack_wait_) return Step::kWait;
      [[fallthrough]];
    case State::kSend:
      if (sent_ >= attempts_) {
        state_ = State::kDone;
        return Step::kNoAnswer;
      }
      ++sent_;
      state_ = State::kWaitAck;
      since_ = now;
      return Step::kSend;
    case State::kWaitReply:
      if (now - since_ <= reply_wait_) return Step::kWait;
      state_ = State::kDone;
      return Step::kTimedOut;
    case State::kDone: return Step::kWait;
  }
  return Step::kWait;
}
