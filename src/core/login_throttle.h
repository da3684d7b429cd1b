#pragma once

// Slows down whoever guesses a password over the network. After a few wrong passwords from one
// address, every answer to that address waits, longer with each further wrong one, and each after
// the one before it, so that neither many connections nor many requests on one go any faster. The
// caller holds the answer in its scheduler task until its moment; nothing sleeps. A right password
// forgets the address.

#include <cstdint>
#include <map>
#include <string>

#include "core/log.h"
#include "platform/socket.h"

class LoginThrottle {
 public:
  // Wrong passwords that are answered at once.
  static constexpr int kFreeGuesses = 3;
  static constexpr std::int64_t kFirstDelayMs = 1000;
  static constexpr std::int64_t kLongestDelayMs = 30'000;

  // The service's name and class for the log.
  LoginThrottle(std::string service, LogClass log_class);

  // The moment, on the millisecond clock, at which the answer to a login attempt from the address
  // may go out: now, unless it has guessed wrong too often. Call it once for each attempt, before
  // Failed or Passed.
  std::int64_t AnswerAt(platform::IpAddress address);
  // Logs, at most once a minute, that answers are being delayed.
  void Failed(platform::IpAddress address);
  void Passed(platform::IpAddress address);

 private:
  struct Guesser {
    int failures = 0;
    std::int64_t last_failure_ms = 0;
    // The first moment that is not yet promised to an answer.
    std::int64_t next_answer_ms = 0;
  };

  std::int64_t DelayMs(const Guesser& guesser) const;
  void Forget(std::int64_t now);

  std::string service_;
  LogClass log_class_;
  std::map<platform::IpAddress, Guesser> guessers_;
  std::int64_t logged_ms_ = -1;
};
