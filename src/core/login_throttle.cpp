/*
 * Keeps a count of wrong guesses for each address and works out from it when the next answer may
 * go out. AnswerAt comes first in an attempt: it drops a record that has grown too old and books
 * the moment of the answer. Failed then adds to the record, or Passed erases it.
 */
#include "core/login_throttle.h"

#include <algorithm>

#include "core/clock.h"

namespace {

constexpr std::int64_t kLogPeriodMs = 60'000;
// An address that has guessed nothing wrong for this long starts afresh.
constexpr std::int64_t kMemoryMs = 15 * 60'000;
// Addresses remembered at most, so that a crowd of them takes no more.
constexpr std::size_t kMostGuessers = 4096;

}  // namespace

LoginThrottle::LoginThrottle(std::string service, LogClass log_class)
    : service_(std::move(service)), log_class_(log_class) {}

// The third failure gives 1 s, the fourth 2 s, the seventh 16 s, and from the eighth on the limit
// of 30 s holds. Capping the doublings keeps the shift within 64 bits however high the count goes.
std::int64_t LoginThrottle::DelayMs(const Guesser& guesser) const {
  if (guesser.failures < kFreeGuesses) return 0;
  const int doublings = std::min(guesser.failures - kFreeGuesses, 16);
  return std::min(kLongestDelayMs, kFirstDelayMs << doublings);
}

std::int64_t LoginThrottle::AnswerAt(platform::IpAddress address) {
  const std::int64_t now = MillisecondClock();
  const auto found = guessers_.find(address);
  if (found == guessers_.end()) return now;
  Guesser& guesser = found->second;
  if (now - guesser.last_failure_ms > kMemoryMs) {
    guessers_.erase(found);
    return now;
  }
  const std::int64_t delay = DelayMs(guesser);
  if (delay == 0) return now;
  // Answers queue behind each other: with a delay of 1 s, two attempts at moment 5000 are answered
  // at 6000 and 7000.
  const std::int64_t at = std::max(now, guesser.next_answer_ms) + delay;
  guesser.next_answer_ms = at;
  return at;
}

void LoginThrottle::Failed(platform::IpAddress address) {
  const std::int64_t now = MillisecondClock();
  // Only a new address needs room; one already known is counted even when the map is full.
  if (!guessers_.contains(address) && guessers_.size() >= kMostGuessers) Forget(now);
  Guesser& guesser = guessers_[address];
  ++guesser.failures;
  guesser.last_failure_ms = now;
  const std::int64_t delay = DelayMs(guesser);
  // One log time serves all addresses, and -1 means that nothing was logged yet.
  if (delay > 0 && (logged_ms_ < 0 || now - logged_ms_ >= kLogPeriodMs)) {
    logged_ms_ = now;
    LogMessage(log_class_, 1, "%s: %d wrong passwords from %s, its answers wait %d s", service_,
               guesser.failures, platform::AddressToText(address), static_cast<int>(delay / 1000));
  }
}

void LoginThrottle::Passed(platform::IpAddress address) { guessers_.erase(address); }

void LoginThrottle::Forget(std::int64_t now) {
  std::erase_if(guessers_,
                [&](const auto& entry) { return now - entry.second.last_failure_ms > kMemoryMs; });
  if (guessers_.size() < kMostGuessers) return;
  // With nobody old enough to forget, the address whose last failure lies furthest back makes room
  // for the new one.
  const auto quietest = std::ranges::min_element(
      guessers_, {}, [](const auto& entry) { return entry.second.last_failure_ms; });
  guessers_.erase(quietest);
}
