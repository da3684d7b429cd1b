/*
 * Gives the program its time, its waits on descriptors and its pauses through one Clock, which
 * ReplaceClock can exchange for another. SetMachineLocalTime goes past that choice and sets the
 * machine's own clock.
 */
#include "platform/clock.h"

#include <poll.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace platform {
namespace {

class MachineClock final : public Clock {
 public:
  std::int64_t Microseconds() override {
    // Setting the machine's time does not move this clock; only differences between its readings
    // mean anything.
    const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
  }

  std::int64_t LocalSeconds() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Local time as a plain count of seconds: at UTC+1 it is 3600 ahead of `now`.
    return now + local.tm_gmtoff;
  }

  bool Poll(std::span<Watch> watches, int timeout_ms) override {
    std::vector<pollfd> requests;
    requests.reserve(watches.size());
    for (const Watch& watch : watches) {
      requests.push_back({watch.descriptor, watch.for_writing ? short{POLLOUT} : short{POLLIN}, 0});
    }
    const bool any = poll(requests.data(), requests.size(), timeout_ms) > 0;
    // Errors and hang-ups also count as ready. After a time-out every flag is cleared.
    for (std::size_t i = 0; i < watches.size(); ++i) watches[i].ready = requests[i].revents != 0;
    return any;
  }

  void Pause(int microseconds) override {
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
  }
};

// Not owned; null means the machine's clock.
Clock* replacement = nullptr;

}  // namespace

Clock& SystemClock() {
  // Never destroyed: the destructors of other globals may still ask for the time.
  static Clock& clock = *new MachineClock;
  return clock;
}

Clock& CurrentClock() { return replacement ? *replacement : SystemClock(); }

void ReplaceClock(Clock* clock) { replacement = clock; }

bool SetMachineLocalTime(std::int64_t local_seconds) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Takes off the UTC offset in force now, the reverse of LocalSeconds.
  const timespec wanted{static_cast<std::time_t>(local_seconds - local.tm_gmtoff), 0};
  // False when the system refuses, as it does without the privilege to set the time.
  return clock_settime(CLOCK_REALTIME, &wanted) == 0;
}

}  // namespace platform
