/*
 * Writes the first event of a kind and address and counts those that follow within a minute.
 * LogPeerEvent keeps the counts in one map, and CloseMinutes, run every second by a scheduler task
 * and also when the map is full, writes out what is left and drops the old records.
 */
#include "core/peer_log.h"

#include <map>
#include <string>
#include <tuple>

#include "core/clock.h"
#include "core/scheduler.h"

namespace {

constexpr std::int64_t kPeriodMs = 60'000;

// The key of a count: events are lumped together only if all four fields agree. The text of the
// line plays no part.
struct Counted {
  LogClass log_class;
  int level;
  std::string kind;
  platform::IpAddress from;
  auto operator<=>(const Counted&) const = default;
};

struct Minute {
  std::int64_t started_ms = 0;
  int left_out = 0;
};

std::map<Counted, Minute>& Minutes() {
  // Left undestroyed, so that events logged while static objects are torn down still find it.
  static auto& minutes = *new std::map<Counted, Minute>;
  return minutes;
}

std::string AddressText(platform::IpAddress from) {
  return from == platform::kAnyAddress ? std::string("other addresses")
                                       : platform::AddressToText(from);
}

// Writes the counts of the minutes that are over, and forgets them.
bool CloseMinutes() {
  const std::int64_t now = MillisecondClock();
  std::erase_if(Minutes(), [&](const auto& entry) {
    const auto& [counted, minute] = entry;
    if (now - minute.started_ms < kPeriodMs) return false;
    if (minute.left_out > 0) {
      LogLine(counted.log_class, counted.level,
              Format("%s from %s: %d more in the last minute", counted.kind,
                     AddressText(counted.from), minute.left_out));
    }
    return true;
  });
  // Reporting no work keeps a wait that returns when a task ran from ending because of this one.
  return false;
}

}  // namespace

void LogPeerEvent(LogClass log_class, int level, std::string_view kind, platform::IpAddress from,
                  std::string_view text) {
  // Never destroyed, as the scheduler may go first.
  static auto& closer =
      *new SchedulerTask("Counted log lines", CloseMinutes, TaskFlag::kUrgent, 1000);
  static_cast<void>(closer);
  std::map<Counted, Minute>& minutes = Minutes();
  const std::int64_t now = MillisecondClock();
  Counted counted{log_class, level, std::string(kind), from};
  // When closing old minutes makes no room, the event is counted under the shared address. Such
  // records may still be added beyond the limit, one for each class, level and kind.
  if (minutes.size() >= kMostCountedPeerEvents && !minutes.contains(counted)) {
    CloseMinutes();
    if (minutes.size() >= kMostCountedPeerEvents) counted.from = platform::kAnyAddress;
  }
  const auto [found, first] = minutes.try_emplace(counted, Minute{now, 0});
  Minute& minute = found->second;
  if (!first && now - minute.started_ms < kPeriodMs) {
    ++minute.left_out;
    return;
  }
  std::string line(text);
  // Reached with a count when the minute is over but the task has not closed it yet. After events
  // at 0, 10 and 20 s, one at 60.5 s may carry "2 more"; had the task come first, it would have
  // written them itself.
  if (minute.left_out > 0) {
    line += Format(" (%d more like it from %s in the minute before)", minute.left_out,
                   AddressText(counted.from));
  }
  minute = {now, 0};
  LogLine(log_class, level, line);
}
