/*
 * Pins down when the automatic close of the business day falls due, judged from the clock, the
 * business day and a close time in seconds since midnight, and that nothing is due while the
 * setting is absent.
 */
#include "cash/auto_day_close.h"

#include <gtest/gtest.h>

#include "support/temporary_site.h"

namespace {

const DayNumber kMarch10 = DateToDayNumber({2024, 3, 10});

TEST(AutoDayClose, AnEarlyCloseTimeBelongsToTheNightAfterTheBusinessDay) {
  const int four = 4 * 3600;
  const int half_past_eleven = 23 * 3600 + 30 * 60;
  // The comparison is strict: 4:00:00 is not yet due and 4:00:01 is. The last row puts noon among
  // the early times, so 12:00:01 on the business day itself is too soon.
  const struct {
    DayNumber day;
    HmsTime time;
    int close_time;
    bool due;
  } cases[] = {
      {kMarch10, {4, 0, 1}, four, false},  // Still the business day.
      {kMarch10 + 1, {3, 59, 59}, four, false},
      {kMarch10 + 1, {4, 0, 0}, four, false},
      {kMarch10 + 1, {4, 0, 1}, four, true},
      {kMarch10, {23, 30, 1}, half_past_eleven, true},
      {kMarch10, {23, 0, 0}, half_past_eleven, false},
      {kMarch10 - 1, {23, 59, 0}, half_past_eleven, false},  // The clock is behind the day.
      {kMarch10, {12, 0, 1}, 12 * 3600, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsAutoDayCloseDue({c.day, c.time}, kMarch10, c.close_time), c.due)
        << c.day - kMarch10 << " " << c.time.hour << ":" << c.time.minute << " for "
        << c.close_time;
  }
}

TEST(AutoDayClose, NothingIsDueWithoutTheSetting) {
  TemporarySite site;
  EXPECT_FALSE(CheckAutoDayClose());
}

}  // namespace
