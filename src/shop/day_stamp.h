#pragma once

// The stamps that the day's cash and session rows carry.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Counter 2 of the current series numbers the sessions.
inline constexpr int kSessionCounter = 2;
// Counter 6 numbers the money movements.
inline constexpr int kMovementCounter = 6;

// The clock's hour and minute, "%02d:%02d".
std::string ClockHourText();

// The counters of the current series: the server's, unless replaced; null brings them back. Empty
// when the server could not store the raised counter, or no server's counters were registered; a
// read (increment 0) is never refused.
using CashCounterSource = std::function<std::optional<std::int64_t>(int counter, int increment)>;
// The network registers the server's counters once, in its own file.
class ServerCashCounters {
 public:
  explicit ServerCashCounters(CashCounterSource source);
};
void ReplaceCashCounterSource(CashCounterSource source);
[[nodiscard]] std::optional<std::int64_t> CashCounter(int counter, int increment);
