#include "core/clock.h"

#include "platform/clock.h"

namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1'000;
constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr Ticks kTicksPerStep = 5;
constexpr std::int64_t kMillisecondsPerStep = 50;
constexpr std::int64_t kCountsPerSecond = 1'193'180;
constexpr std::int64_t kCountsPerCoarseCount = 256;

Seconds clock_offset = 0;

std::int64_t Counts() {
  const std::int64_t microseconds = platform::CurrentClock().Microseconds();
  return microseconds / kMicrosecondsPerSecond * kCountsPerSecond +
         microseconds % kMicrosecondsPerSecond * kCountsPerSecond / kMicrosecondsPerSecond;
}

}  // namespace

Ticks TickClock() { return MillisecondClock() / kMillisecondsPerStep * kTicksPerStep; }

std::int64_t MillisecondClock() {
  return platform::CurrentClock().Microseconds() /
         (kMicrosecondsPerSecond / kMillisecondsPerSecond);
}

Seconds Now() { return platform::CurrentClock().LocalSeconds() + clock_offset; }

DayAndTime GetNowSplit() { return SplitSeconds(Now()); }

void SetSystemClock(Seconds now) { clock_offset = now - platform::CurrentClock().LocalSeconds(); }

std::uint32_t HighResCounter() { return static_cast<std::uint32_t>(Counts()); }

std::uint32_t HighResCounterCoarse() {
  return static_cast<std::uint32_t>(Counts() / kCountsPerCoarseCount);
}

bool HasElapsedMsCoarse(std::uint32_t start, int milliseconds) {
  const std::uint32_t elapsed = HighResCounterCoarse() - start;
  return elapsed * kCountsPerCoarseCount * kMillisecondsPerSecond >=
         milliseconds * kCountsPerSecond;
}
