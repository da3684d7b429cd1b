#include "cash/day_serials.h"

#include <algorithm>

#include "core/country.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/documents.h"

namespace {

bool DaysAreNumbered() { return HasCountryFeature(CountryFeature::kDaySerialsAndGrandTotals); }

}  // namespace

int GetDaySerial(DayNumber day) {
  if (!DaysAreNumbered()) return 0;
  if (const auto row = gtrldlyc.FindByKey(day)) return row->serial;
  // A day that has not come yet, or a day number that is no day, would take a serial that the
  // real days after it then never get.
  if (day < 1 || day > GetLogicDate()) return 0;
  int largest_serial = 0;
  DayNumber latest_day = 0;
  for (const DaySerialRow& row : gtrldlyc) {
    largest_serial = std::max(largest_serial, row.serial);
    latest_day = std::max(latest_day, row.date);
  }
  // A day before the last numbered one never gets a serial afterwards.
  if (day < latest_day) return 0;
  const DaySerialRow row{.date = day, .serial = largest_serial + 1, .value = 0};
  if (!gtrldlyc.Insert(row) || !gtrldlyc.Save()) return 0;
  return row.serial;
}

void SetDaySalesTotal(DayNumber day, double total) {
  if (GetDaySerial(day) == 0) return;
  std::optional<DaySerialRow> row = gtrldlyc.FindByKey(day);
  if (!row) return;
  row->value = total;
  if (gtrldlyc.Update(*row)) static_cast<void>(gtrldlyc.Save());
}

double GetRunningGrandTotal(DayNumber day) {
  if (!DaysAreNumbered()) return 0;
  double total = 0;
  for (const DaySerialRow& row : gtrldlyc) {
    if (row.date <= day) total += row.value;
  }
  return total;
}
