#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Days since 1 January 1901.
using DayNumber = int;
// Local time in seconds since 1970.
using Seconds = std::int64_t;

inline constexpr DayNumber kFirstDayOf1970 = 25202;
inline constexpr int kSecondsPerDay = 86400;

struct PackedDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

struct HmsTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

struct DayAndTime {
  DayNumber day = 0;
  HmsTime time;
};

PackedDate DayNumberToDate(DayNumber day);
DayNumber DateToDayNumber(PackedDate date);
Seconds DayNumberToSeconds(DayNumber day);
DayNumber SecondsToDayNumber(Seconds seconds);
Seconds MakeSeconds(DayNumber day, HmsTime time);
DayAndTime SplitSeconds(Seconds seconds);
// 0 is Sunday.
int WeekdayOfDayNumber(DayNumber day);

std::string DateToText(DayNumber day);     // 31/12/2026
std::string DateToIsoText(DayNumber day);  // 2026-12-31
std::string DateToYymmdd(DayNumber day);   // 261231
std::optional<DayNumber> ParseDmyDate(std::string_view text);
// 1 January 1970 for an unreadable text.
DayNumber ParseIsoDate(std::string_view text);
