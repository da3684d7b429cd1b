#pragma once

#include <functional>

#include "core/dates.h"
#include "platform/clock.h"

// The program's clock for as long as it lives. A wait looks at the real descriptors without
// blocking and then jumps to the next moment at which something is due, so no test sleeps. It
// begins on Saturday 14 March 2026 at noon.
class TestClock : public platform::Clock {
 public:
  TestClock();
  ~TestClock() override;

  // Moves the time on without running anything.
  void AdvanceMs(std::int64_t milliseconds);
  // Lets the time pass with every task running.
  void RunForMs(int milliseconds);
  // Sets the calendar; the ticks go on as they were.
  void SetNow(PackedDate date, HmsTime time = {});

  // Called whenever the program has nothing to do and would sleep. When it returns true, something
  // has changed: the program looks again and no time passes.
  void OnIdle(std::function<bool()> handler) { on_idle_ = std::move(handler); }

  std::int64_t Microseconds() override { return microseconds_; }
  std::int64_t LocalSeconds() override;
  bool Poll(std::span<platform::Watch> watches, int timeout_ms) override;
  void Pause(int microseconds) override { microseconds_ += microseconds; }

 private:
  std::int64_t microseconds_ = 0;
  std::int64_t calendar_offset_microseconds_ = 0;
  std::function<bool()> on_idle_;
};
