#include "core/dates.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

namespace chrono = std::chrono;

constexpr int kLastYear = 9999;
// Beyond any four-digit year. Keeps the arithmetic on a damaged value from overflowing.
constexpr DayNumber kFarthestDay = 4'000'000;
constexpr int kWeekdayOfDayZero = 2;
constexpr int kYearsPerCentury = 100;
// Two-digit years from these on belong to the 1900s.
constexpr int kTypedYearPivot = 50;
constexpr int kFileNameYearPivot = 70;

// Never negative.
int Modulo(std::int64_t value, int divisor) { return (value % divisor + divisor) % divisor; }

// Up to three numbers with `separator` between them.
struct Numbers {
  Numbers(std::string_view text, std::string_view separator) {
    constexpr std::int64_t kLargest = 1'000'000;
    do {
      const std::optional<std::int64_t> number = TakeInteger(text);
      if (!number) break;
      values[count++] = static_cast<int>(std::clamp(*number, -kLargest, kLargest));
    } while (count < values.size() && TakePrefix(text, separator));
  }

  bool complete() const { return count == values.size(); }

  std::array<int, 3> values = {};
  std::size_t count = 0;
};

std::optional<DayNumber> CheckedDay(PackedDate date, int pivot) {
  if (date.year >= 0 && date.year < kYearsPerCentury) date.year += date.year < pivot ? 2000 : 1900;
  if (!IsValidDate(date)) return std::nullopt;
  return DateToDayNumber(date);
}

}  // namespace

PackedDate DayNumberToDate(DayNumber day) {
  const chrono::days since_1970(std::clamp(day, -kFarthestDay, kFarthestDay) - kFirstDayOf1970);
  const chrono::year_month_day date{chrono::sys_days(since_1970)};
  return {.year = static_cast<int>(date.year()),
          .month = static_cast<int>(static_cast<unsigned>(date.month())),
          .day = static_cast<int>(static_cast<unsigned>(date.day()))};
}

DayNumber DateToDayNumber(PackedDate date) {
  const chrono::year_month month = chrono::year(date.year) / chrono::January +
                                   chrono::months(static_cast<std::int64_t>(date.month) - 1);
  const std::int64_t first = chrono::sys_days(month / 1).time_since_epoch().count();
  return static_cast<DayNumber>(first + date.day - 1 + kFirstDayOf1970);
}

bool IsValidDate(PackedDate date) {
  return date.year >= 1 && date.year <= kLastYear && DayNumberToDate(DateToDayNumber(date)) == date;
}

Seconds DayNumberToSeconds(DayNumber day) {
  return (Seconds{day} - kFirstDayOf1970) * kSecondsPerDay;
}

DayNumber SecondsToDayNumber(Seconds seconds) {
  const chrono::days days = chrono::floor<chrono::days>(chrono::seconds(seconds));
  return static_cast<DayNumber>(days.count() + kFirstDayOf1970);
}

Seconds MakeSeconds(DayNumber day, HmsTime time) {
  return DayNumberToSeconds(day) + Seconds{time.hour} * kSecondsPerHour +
         Seconds{time.minute} * kSecondsPerMinute + time.second;
}

DayAndTime SplitSeconds(Seconds seconds) {
  const int of_day = Modulo(seconds, kSecondsPerDay);
  return {SecondsToDayNumber(seconds),
          {of_day / kSecondsPerHour, of_day % kSecondsPerHour / kSecondsPerMinute,
           of_day % kSecondsPerMinute}};
}

int WeekdayOfDayNumber(DayNumber day) {
  return Modulo(std::int64_t{day} + kWeekdayOfDayZero, kDaysPerWeek);
}

std::string DateToText(DayNumber day) {
  const PackedDate date = DayNumberToDate(day);
  return Format("%02d/%02d/%04d", date.day, date.month, date.year);
}

std::string DateToTextSep(DayNumber day, char separator) {
  const PackedDate date = DayNumberToDate(day);
  return Format("%04d%c%02d%c%02d", date.year, separator, date.month, separator, date.day);
}

std::string DateToIsoText(DayNumber day) { return DateToTextSep(day, '-'); }

std::string MomentToIsoText(const DayAndTime& moment) {
  return Format("%sT%02d:%02d:%02d", DateToIsoText(moment.day), moment.time.hour,
                moment.time.minute, moment.time.second);
}

std::string DateToYymmdd(DayNumber day) {
  const PackedDate date = DayNumberToDate(day);
  return Format("%02d%02d%02d", Modulo(date.year, kYearsPerCentury), date.month, date.day);
}

std::optional<DayNumber> ParseDmyDate(std::string_view text) {
  const Numbers numbers(text, "/");
  if (!numbers.complete()) return std::nullopt;
  const auto [day, month, year] = numbers.values;
  return CheckedDay({year, month, day}, kTypedYearPivot);
}

std::optional<DayNumber> TryParseIsoDate(std::string_view text) {
  const Numbers numbers(text, "-");
  if (!numbers.complete()) return std::nullopt;
  const auto [year, month, day] = numbers.values;
  return CheckedDay({year, month, day}, kTypedYearPivot);
}

DayNumber ParseIsoDate(std::string_view text) {
  return TryParseIsoDate(text).value_or(kFirstDayOf1970);
}

std::optional<DayNumber> ParseYymmdd(std::string_view text) {
  constexpr std::size_t kDigits = 6;
  if (text.size() < kDigits || !StrIsAllDigits(text.substr(0, kDigits))) return std::nullopt;
  const auto pair = [&](int index) { return ParseInt(text.substr(2 * index, 2)); };
  return CheckedDay({pair(0), pair(1), pair(2)}, kFileNameYearPivot);
}

std::string SecondsToHmsText(Seconds seconds) {
  return Format("%s%d:%02d:%02d", seconds < 0 ? "-" : "", std::abs(seconds / kSecondsPerHour),
                std::abs(seconds % kSecondsPerHour / kSecondsPerMinute),
                std::abs(seconds % kSecondsPerMinute));
}

std::string FormatMinutesHhmm(int minutes) {
  const int of_day = Modulo(minutes, kMinutesPerDay);
  return Format("%02d:%02d", of_day / kMinutesPerHour, of_day % kMinutesPerHour);
}

int ParseHmsToSeconds(std::string_view text) {
  const auto [hour, minute, second] = Numbers(text, ":").values;
  if (std::min({hour, minute, second}) < 0 || hour > kHoursPerDay || minute >= kMinutesPerHour ||
      second >= kSecondsPerMinute) {
    return 0;
  }
  return hour * kSecondsPerHour + minute * kSecondsPerMinute + second;
}

int ParseHhmmToSeconds(std::string_view text) {
  const Numbers numbers(StrTrimLeft(text).substr(0, std::string_view("HH:MM").size()), ":");
  return numbers.values[0] * kSecondsPerHour + numbers.values[1] * kSecondsPerMinute;
}

int ParseHmToMinutes(std::string_view text) {
  const Numbers numbers(text, ":");
  return std::clamp(numbers.values[0], 0, kHoursPerDay) * kMinutesPerHour +
         std::clamp(numbers.values[1], 0, kMinutesPerHour);
}

int MinutesFromHhmmText(int reference_minute, std::string_view text) {
  const int minute = Modulo(ParseHhmmToSeconds(text) / kSecondsPerMinute, kMinutesPerDay);
  return minute < reference_minute ? minute + kMinutesPerDay : minute;
}

std::string WeekdayName(int weekday, NameLength length) {
  constexpr std::array kLong = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};
  constexpr std::array kShort = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  if (weekday < 0 || weekday >= kDaysPerWeek) weekday = WeekdayOfDayNumber(weekday);
  return TranslateText((length == NameLength::kLong ? kLong : kShort)[weekday]);
}

std::string MonthName(int index) {
  constexpr std::array kNames = {"January",   "February", "March",    "April",
                                 "May",       "June",     "July",     "August",
                                 "September", "October",  "November", "December"};
  return TranslateText(kNames[Modulo(index, kMonthsPerYear)]);
}
