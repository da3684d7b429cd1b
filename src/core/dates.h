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
inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kSecondsPerHour = 3600;
inline constexpr int kSecondsPerDay = 86400;
inline constexpr int kMinutesPerHour = 60;
inline constexpr int kMinutesPerDay = 1440;
inline constexpr int kHoursPerDay = 24;
inline constexpr int kDaysPerWeek = 7;
inline constexpr int kMonthsPerYear = 12;

struct PackedDate {
  int year = 0;
  int month = 0;
  int day = 0;

  bool operator==(const PackedDate&) const = default;
};

struct HmsTime {
  int hour = 0;
  int minute = 0;
  int second = 0;

  bool operator==(const HmsTime&) const = default;
};

struct DayAndTime {
  DayNumber day = 0;
  HmsTime time;
};

PackedDate DayNumberToDate(DayNumber day);
// A month or day out of range carries over: month 13 is next January.
DayNumber DateToDayNumber(PackedDate date);
// A day of the calendar, in the years 1 to 9999.
bool IsValidDate(PackedDate date);
Seconds DayNumberToSeconds(DayNumber day);
DayNumber SecondsToDayNumber(Seconds seconds);
Seconds MakeSeconds(DayNumber day, HmsTime time);
DayAndTime SplitSeconds(Seconds seconds);
// 0 is Sunday.
int WeekdayOfDayNumber(DayNumber day);

std::string DateToText(DayNumber day);                     // 31/12/2026
std::string DateToIsoText(DayNumber day);                  // 2026-12-31
std::string MomentToIsoText(const DayAndTime& moment);     // 2026-12-31T09:05:00
std::string DateToYymmdd(DayNumber day);                   // 261231
std::string DateToTextSep(DayNumber day, char separator);  // 2026.12.31

// A year below 50 is 20xx and one below 100 is 19xx. A day that does not exist is unreadable.
std::optional<DayNumber> ParseDmyDate(std::string_view text);
std::optional<DayNumber> TryParseIsoDate(std::string_view text);
// 1 January 1970 for an unreadable text.
DayNumber ParseIsoDate(std::string_view text);
// The six digits that the text begins with; the years run from 1970 to 2069.
std::optional<DayNumber> ParseYymmdd(std::string_view text);

std::string SecondsToHmsText(Seconds seconds);  // 7:05:00, or 31:05:00
std::string FormatMinutesHhmm(int minutes);     // 07:05, on the 24-hour clock
// "20", "20:00" or "24:00:00"; 0 when a part is out of range.
int ParseHmsToSeconds(std::string_view text);
// "20:30", whatever follows.
int ParseHhmmToSeconds(std::string_view text);
// Hours are held within 0..24 and minutes within 0..60.
int ParseHmToMinutes(std::string_view text);
// The minute of the day of "HH:MM", counted into the next day when it lies before the reference.
int MinutesFromHhmmText(int reference_minute, std::string_view text);

enum class NameLength { kShort, kLong };

// Translated. 0 is Sunday; a value above 6 is a DayNumber.
std::string WeekdayName(int weekday, NameLength length = NameLength::kLong);
// Translated. 0 is January.
std::string MonthName(int index);
