#pragma once

#include <cstdint>
#include <span>

namespace platform {

// A descriptor that a wait watches. An error or a hang-up counts as ready.
struct Watch {
  int descriptor = -1;
  bool for_writing = false;
  bool ready = false;
};

// Time, and the waiting for it to pass.
class Clock {
 public:
  virtual ~Clock() = default;

  // Since the machine started. Never goes back.
  virtual std::int64_t Microseconds() = 0;
  // Local time in seconds since 1970.
  virtual std::int64_t LocalSeconds() = 0;
  // Sleeps until a descriptor is ready or the time is up; a negative time has no end. It may return
  // early. True when a descriptor is ready.
  virtual bool Poll(std::span<Watch> watches, int timeout_ms) = 0;
  virtual void Pause(int microseconds) = 0;
};

Clock& SystemClock();
// The system's clock, unless a test has replaced it.
Clock& CurrentClock();
// Null brings the system's clock back.
void ReplaceClock(Clock* clock);

// Sets the machine's own clock to that local time, seconds since 1970. Most processes may not:
// false then, and nothing changes.
[[nodiscard]] bool SetMachineLocalTime(std::int64_t local_seconds);

}  // namespace platform
