/*
 * Works out from the happy-hour rows which areas are in which happy hour, and keeps the result as
 * the state that the query functions read. An update builds a new state for the weekday and time
 * and compares it with the kept one. Only a difference replaces it, sets the status icon and shows
 * the notices.
 */
#include "service/happy_hour.h"

#include <optional>

#include "core/clock.h"
#include "core/log.h"
#include "printing/current_date_time.h"
#include "screen/toolbar.h"
#include "service/happy_hour/happy_hour_notice_screen.h"
#include "service/happy_hour/happy_state.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kNumbers = 100;
constexpr Ticks kMinimumTicksBetweenUpdates = 100;

struct HappyHours {
  HappyState current;
  bool indicator = false;
  std::optional<Ticks> last_update;
  int last_row_count = 0;
};

HappyHours& TheHappyHours() {
  static HappyHours happy_hours;
  return happy_hours;
}

// Both ends count as inside. A row from 79200 to 7200 runs over midnight and is active at 82800
// and at 3600; a row with equal ends is not active.
bool IsActive(const HappyHourRow& row, int now) {
  if (row.starttime < row.endtime) return row.starttime <= now && now <= row.endtime;
  if (row.endtime < row.starttime) return now >= row.starttime || now <= row.endtime;
  return false;
}

HappyState StateAt(int weekday, int now) {
  HappyState state;
  for (const HappyHourRow& row : gtrlhapy) {
    if (row.dow == weekday && IsActive(row, now)) state.Add(row.local, row.code, row.price);
  }
  return state;
}

}  // namespace

const HappyState& CurrentHappyState() { return TheHappyHours().current; }
bool IsHappyHourIndicatorOn() { return TheHappyHours().indicator; }

bool IsAreaInAnyHappyHour(int area) { return AreaHappyHourNumber(area) != kNoHappyHour; }

int AreaHappyHourNumber(int area) {
  // Counting down makes the first hit the highest number.
  for (int number = kNumbers - 1; number >= 0; --number) {
    if (IsAreaInHappyHour(area, number)) return number;
  }
  return kNoHappyHour;
}

int HappyHourPriceIndex(int area, int number) {
  const int* index = CurrentHappyState().PriceIndex(area, number);
  return index ? *index : 0;
}

bool IsAreaInHappyHour(int area, int number) { return CurrentHappyState().Contains(area, number); }

bool UpdateHappyHourState() {
  HappyHours& happy_hours = TheHappyHours();
  const Ticks tick = TickClock();
  if (happy_hours.last_update && tick - *happy_hours.last_update < kMinimumTicksBetweenUpdates) {
    return false;
  }
  happy_hours.last_update = tick;

  const int row_count = gtrlhapy.size();
  // When the last row has been deleted, one more pass must run, so that the old state is emptied
  // and the areas that left are announced.
  if (row_count == 0 && happy_hours.last_row_count == 0) return false;
  happy_hours.last_row_count = row_count;

  RefreshCurrentDateTime();
  const int weekday = WeekdayOfDayNumber(GetLogicDate());
  const HmsTime time = GetNowSplit().time;
  const int now = time.hour * kSecondsPerHour + time.minute * kSecondsPerMinute + time.second;
  HappyState state = StateAt(weekday, now);
  if (state == happy_hours.current) return false;

  // The new state must be in place before the notices, which compare `old` with
  // CurrentHappyState().
  const HappyState old = std::move(happy_hours.current);
  happy_hours.current = std::move(state);
  happy_hours.indicator = !happy_hours.current.empty();
  SetStatusIcon(StatusIndicator::kHappyHour, happy_hours.indicator ? 1 : 0);
  LogMessage(LogClass::kFlow, 1, "happy hours changed: %s",
             happy_hours.indicator ? "some area is in one" : "none is active");
  for (int number = 0; number < kNumbers; ++number) {
    ShowHappyHourChangeWindow(number, true, old);
    ShowHappyHourChangeWindow(number, false, old);
  }
  return true;
}
