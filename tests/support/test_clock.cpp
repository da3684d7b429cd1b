/*
 * Keeps a time that stands still until a wait, a pause or a direct call moves it on. One
 * microsecond counter gives the ticks, and the calendar is that counter plus an offset, so both
 * advance together while SetNow shifts the calendar alone.
 */
#include "support/test_clock.h"

#include <stdexcept>

#include "core/scheduler.h"

namespace {

constexpr std::int64_t kMicrosecondsPerMs = 1'000;
constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr std::int64_t kUptimeAtStartMs = 3'600'000;
constexpr int kPatienceMs = 20'000;

}  // namespace

TestClock::TestClock() {
  AdvanceMs(kUptimeAtStartMs);
  SetNow({.year = 2026, .month = 3, .day = 14}, {.hour = 12});
  platform::ReplaceClock(this);
}

TestClock::~TestClock() { platform::ReplaceClock(nullptr); }

void TestClock::AdvanceMs(std::int64_t milliseconds) {
  microseconds_ += milliseconds * kMicrosecondsPerMs;
}

void TestClock::RunForMs(int milliseconds) { RunScheduler({.timeout_ms = milliseconds}, "test"); }

void TestClock::SetNow(PackedDate date, HmsTime time) {
  // With 3,600 s on the counter, the offset for noon is noon's second less 3,600, so LocalSeconds
  // gives noon at once.
  calendar_offset_microseconds_ =
      MakeSeconds(DateToDayNumber(date), time) * kMicrosecondsPerSecond - microseconds_;
}

std::int64_t TestClock::LocalSeconds() {
  return (microseconds_ + calendar_offset_microseconds_) / kMicrosecondsPerSecond;
}

bool TestClock::Poll(std::span<platform::Watch> watches, int timeout_ms) {
  if (!watches.empty() && platform::SystemClock().Poll(watches, 0)) return true;
  // A zero timeout returns before the idle handler is asked, as such a caller is not about to
  // sleep.
  if (timeout_ms == 0 || (on_idle_ && on_idle_())) return false;
  if (timeout_ms > 0) {
    AdvanceMs(timeout_ms);
    return false;
  }
  // Nothing is ever due, so only the outside can end this wait.
  if (!watches.empty() && platform::SystemClock().Poll(watches, kPatienceMs)) return true;
  throw std::runtime_error("the program waits for something that never comes");
}
