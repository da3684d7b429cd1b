/*
 * Gives the local time as text and hands out counter values through one of two replaceable
 * sources. The source set by ReplaceCashCounterSource is asked before the server's; with neither
 * set, the answer is empty.
 */
#include "shop/day_stamp.h"

#include "core/dates.h"
#include "platform/clock.h"

std::string ClockHourText() {
  const std::int64_t seconds = platform::CurrentClock().LocalSeconds();
  // Seconds since midnight become whole minutes: 52260 seconds give 871, which is 14:31.
  const int minute_of_day = static_cast<int>(seconds % kSecondsPerDay / kSecondsPerMinute);
  return FormatMinutesHhmm(minute_of_day);
}

namespace {
CashCounterSource& CounterSource() {
  static CashCounterSource source;
  return source;
}
CashCounterSource& ServerSource() {
  static CashCounterSource source;
  return source;
}
}  // namespace

ServerCashCounters::ServerCashCounters(CashCounterSource source) {
  ServerSource() = std::move(source);
}

void ReplaceCashCounterSource(CashCounterSource source) { CounterSource() = std::move(source); }

std::optional<std::int64_t> CashCounter(int counter, int increment) {
  // An empty std::function tests false, which is how a null replacement falls through to the
  // server.
  if (CounterSource()) return CounterSource()(counter, increment);
  if (ServerSource()) return ServerSource()(counter, increment);
  return std::nullopt;
}
