/*
 * Keeps the current business date and works out working days around it. Reading prefers the table
 * in memory and falls back to its file; changing the date replaces the single row and saves the
 * whole file. The weekly days off are handled as a bit mask, which the working-day search steps
 * over.
 */
#include "shop/business_day.h"

#include <algorithm>

#include "core/file.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/record.h"
#include "tabledb/table_line.h"

namespace {

constexpr std::size_t kMaxDateLine = 63;
constexpr int kAllWeekdays = 0x7F;
constexpr int kDayOffMaskInText = -1;

}  // namespace

int WeeklyDayOffMask() {
  // A key of 1 gives bit 0, Sunday, and 7 gives bit 6, Saturday. A key of -1 with the text 65
  // gives both, as 65 is 64 + 1; a missing key or other number means no day off.
  const std::optional<int> form = FindConfigInt("GDIAFG");
  if (!form) return 0;
  if (*form >= 1 && *form <= kDaysPerWeek) return 1 << (*form - 1);
  if (*form == kDayOffMaskInText) return ParseInt(GetConfigText("GDIAFG")) & kAllWeekdays;
  return 0;
}

namespace {

DayNumber DateInFile() {
  File file(TableFilePath(gtrldata.name()), FileMode::kRead);
  if (!file.is_open()) return 0;
  const std::optional<std::string> line = file.ReadLine();
  if (!line) return 0;
  return ParseDateField(StrTrim(std::string_view(*line).substr(0, kMaxDateLine)));
}

}  // namespace

DayNumber GetLogicDate() {
  if (!gtrldata.empty()) return gtrldata.GetRowCopyAt(0).data;
  // An unreadable date comes back as 0, which the maximum lifts to the first day of 1970.
  return std::max(DateInFile(), kFirstDayOf1970);
}

SetLogicDateResult SetLogicDate(DayNumber day) {
  const DayNumber current = GetLogicDate();
  if (day == current) return SetLogicDateResult::kSet;
  if (day < current) {
    ShowErrorDialog(ErrorType::kDatabase, "Cannot move the logic date backwards.");
    return SetLogicDateResult::kRefused;
  }
  gtrldata.Clear();
  gtrldata.Insert({.data = day});
  // Every terminal reads the date again when it starts after the day close.
  if (!gtrldata.SaveWholeFile()) return SetLogicDateResult::kRefused;
  return SetLogicDateResult::kSet;
}

DayNumber GetWorkingDay(DayNumber day, int direction) {
  const int mask = WeeklyDayOffMask();
  const int step = direction > 0 ? 1 : -1;
  day += step;
  // With all seven days off the loop below would never end, so such a mask is ignored and the
  // neighbouring day is returned. With only Sunday off, a step forward from Saturday lands on
  // Monday.
  if (mask != 0 && mask != kAllWeekdays) {
    while ((mask & (1 << WeekdayOfDayNumber(day))) != 0) day += step;
  }
  return day;
}

bool IsDayWithoutDocuments() { return fdocheader.empty(); }

bool AreAllCashiersClosed() {
  for (const CashierDefinition& cashier : gtrlcaix) {
    if (cashier.aberta != 0) return false;
  }
  return true;
}
