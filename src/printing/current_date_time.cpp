/*
 * Holds one record for the whole program. RefreshCurrentDateTime overwrites it in place, so a
 * reference kept from CurrentDate shows the new values after the next refresh.
 */
#include "printing/current_date_time.h"

#include "core/clock.h"
#include "shop/business_day.h"

namespace {

CurrentDateTime current;

}  // namespace

const CurrentDateTime& CurrentDate() { return current; }

void RefreshCurrentDateTime() {
  const HmsTime now = GetNowSplit().time;
  const DayNumber day = GetLogicDate();
  const PackedDate date = DayNumberToDate(day);
  current.business_date = day;
  current.weekday = WeekdayOfDayNumber(day);
  // Month and year are shifted to the record's ranges: 5 March 2024 becomes day 5, month 2, year
  // 124.
  current.date_time = DocumentDateTime{.second = now.second,
                                       .minute = now.minute,
                                       .hour = now.hour,
                                       .day = date.day,
                                       .month = date.month - 1,
                                       .year = date.year - 1900,
                                       .weekday = current.weekday};
}
