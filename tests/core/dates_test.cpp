/*
 * Pins the day count, the readers and writers of dates, and the times of day, mostly at their
 * limits.
 */
#include "core/dates.h"

#include <gmock/gmock.h>

namespace {

TEST(Dates, CountFrom1901) {
  EXPECT_EQ(DateToText(0), "01/01/1901");
  EXPECT_EQ(DateToDayNumber({1970, 1, 1}), kFirstDayOf1970);
  // Month 14 of 2023 is February 2024, and its day 30 runs one past the 29th into March.
  EXPECT_EQ(DateToIsoText(DateToDayNumber({2023, 14, 30})), "2024-03-01");
  EXPECT_EQ(WeekdayName(DateToDayNumber({2026, 12, 26})), "Saturday");
  EXPECT_EQ(WeekdayName(0, NameLength::kShort), "SUN");

  const DayNumber day = DateToDayNumber({2040, 2, 29});
  EXPECT_EQ(DateToYymmdd(day), "400229");
  // This is beyond 2,147,483,647, so a signed 32-bit count of seconds would overflow.
  EXPECT_EQ(MakeSeconds(day, {23, 59, 58}), 2'214'172'798);
  EXPECT_EQ(SplitSeconds(2'214'172'798).time, (HmsTime{23, 59, 58}));
  // Seconds before 1970 must round down to the day before, not towards zero.
  EXPECT_EQ(SplitSeconds(-1).day, kFirstDayOf1970 - 1);
}

TEST(Dates, AreReadOnlyWhenTheyExist) {
  EXPECT_EQ(ParseDmyDate("1/2/49"), DateToDayNumber({2049, 2, 1}));
  EXPECT_EQ(ParseDmyDate("1/2/50"), DateToDayNumber({1950, 2, 1}));
  // Two-digit years turn over at 50 in a d/m/y date but at 70 in a yymmdd one.
  EXPECT_EQ(ParseYymmdd("690201.gz"), DateToDayNumber({2069, 2, 1}));
  EXPECT_EQ(ParseYymmdd("700101"), kFirstDayOf1970);
  EXPECT_EQ(ParseIsoDate("2024-02-29T10:00"), DateToDayNumber({2024, 2, 29}));
  // Unreadable ISO text falls back to a real day, whereas ParseDmyDate returns no value.
  EXPECT_EQ(ParseIsoDate("soon"), kFirstDayOf1970);
  for (const char* text : {"", "1/2", "29/02/2023", "1/13/2020", "0/1/2020", "1/1/-5",
                           "99999999999/99999999999/2020"}) {
    EXPECT_FALSE(ParseDmyDate(text)) << text;
  }
}

TEST(Dates, TimesOfDay) {
  // 24:00:00 is still a time; a part out of range makes the whole 0, the same as midnight.
  const std::pair<const char*, int> cases[] = {{"20:00", 72000}, {"24:00:00", 86400},
                                               {"0:1:2", 62},    {"25:00:00", 0},
                                               {"1:60:00", 0},   {"1:-1:0", 0}};
  for (const auto& [text, seconds] : cases) EXPECT_EQ(ParseHmsToSeconds(text), seconds) << text;
  EXPECT_EQ(ParseHhmmToSeconds("01:0259"), 3720);
  EXPECT_EQ(ParseHmToMinutes("99:99"), 25 * 60);
  // 00:30 lies before 23:00, so it belongs to the next day: 1440 + 30 minutes.
  EXPECT_EQ(MinutesFromHhmmText(23 * 60, "00:30 table 4"), 24 * 60 + 30);
  EXPECT_EQ(FormatMinutesHhmm(24 * 60 + 30), "00:30");
  EXPECT_EQ(SecondsToHmsText(31 * 3600 + 65), "31:01:05");
}

}  // namespace
