/*
 * Looks the day up in a static map and opens its tables only on the first request.
 */
#include "cash/daily_records_cache.h"

#include <map>
#include <memory>

DailyRecords& DailyRecordsForDate(DayNumber day) {
  static std::map<DayNumber, std::unique_ptr<DailyRecords>> cache;
  std::unique_ptr<DailyRecords>& entry = cache[day];
  if (!entry) {
    entry = std::make_unique<DailyRecords>();
    entry->Open(day);
  }
  return *entry;
}
