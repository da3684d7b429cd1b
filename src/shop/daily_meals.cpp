/*
 * Works out which slot of the meal plan applies today and copies its products into `gtrltaut`. The
 * settings are read again from the control rows of `gtrldiar` on each call, so a changed row takes
 * effect at the next one. Changing the meal stores its control row and then applies the new slot,
 * inside one transaction.
 */
#include "shop/daily_meals.h"

#include <optional>

#include "core/log.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kWeek = 7;
constexpr int kFamilyGroup = 100;

std::optional<DailyPlanRow> ControlRow(int row) {
  const std::vector<DailyPlanRow> rows = gtrldiar.RowsWithKey(row);
  if (rows.empty()) return std::nullopt;
  return rows.front();
}

}  // namespace

DailyConfig GetDailyConfig() {
  DailyConfig config;
  if (const std::optional<DailyPlanRow> period = ControlRow(kPeriodRow)) {
    // A stored period below one day would leave no slot to take; it reads as a daily plan.
    config.period_days = period->source_product < 1 ? 1 : period->source_product;
    // The stored value is a count of days from 1 January 1970, so it is shifted to a DayNumber.
    config.first_day = kFirstDayOf1970 + period->dest_product;
  }
  config.type = config.period_days == 1       ? DailyPeriodType::kDaily
                : config.period_days == kWeek ? DailyPeriodType::kWeekly
                                              : DailyPeriodType::kVariable;
  if (const std::optional<DailyPlanRow> family = ControlRow(kFamilyRow)) {
    config.family = family->source_product;
    config.meals = family->dest_product;
  }
  if (const std::optional<DailyPlanRow> meal = ControlRow(kCurrentMealRow)) {
    config.current_meal = meal->dest_product;
  }
  return config;
}

int GetCurrentDailyMeal() { return GetDailyConfig().current_meal; }
int GetDailyFamily() { return GetDailyConfig().family; }

bool IsInDailyFamily(int family_code, int daily_family) {
  if (family_code == daily_family) return true;
  // With a daily family of 300, families 300 to 399 belong; with 305, only 305 itself does.
  return daily_family % kFamilyGroup == 0 &&
         family_code / kFamilyGroup == daily_family / kFamilyGroup;
}

int GetDailyMealSlot(const DailyConfig& config, DayNumber today) {
  if (config.period_days == 1) return config.current_meal;
  int day = 0;
  if (config.period_days == kWeek) {
    day = WeekdayOfDayNumber(today);
  } else {
    // The period must not be 0 here; GetDailyConfig ensures at least 1. Before the first day the
    // remainder is negative: one day early in a period of 5 gives -1, which becomes day 4.
    day = (today - config.first_day) % config.period_days;
    if (day < 0) day += config.period_days;
  }
  // Each day takes `meals` consecutive slots: with 2 meals a day, day 3 and current meal 1 give
  // slot 7.
  return config.current_meal + day * config.meals;
}

int GetDailyMealSlot() { return GetDailyMealSlot(GetDailyConfig(), GetLogicDate()); }

bool ApplyDailyProductsForCurrentMeal() {
  const int slot = GetDailyMealSlot();
  bool changed = false;
  for (const DailyPlanRow& plan : gtrldiar.RowsWithKey(slot)) {
    const int code = plan.source_product + kDailyPlaceholderOffset;
    const std::vector<AutoProductRow> rows = gtrltaut.RowsWithKey(code);
    // A placeholder without a row starts with quantity 1 and product 0, so there is nothing to
    // erase below.
    AutoProductRow row = rows.empty() ? AutoProductRow{.code = code, .qnt = 1} : rows.front();
    if (row.product_code == plan.dest_product) continue;
    if (row.product_code != 0) gtrltaut.Erase(row);
    // A planned product of 0 leaves the placeholder without the product it had.
    if (plan.dest_product != 0) {
      row.product_code = plan.dest_product;
      static_cast<void>(gtrltaut.InsertOrUpdate(row));
    }
    changed = true;
  }
  // Every terminal sells the placeholder from this table, so the change goes to all of them.
  if (changed && !gtrltaut.Save()) {
    LogMessage(LogClass::kFlow, 1, "The daily products of the current meal could not be stored");
    return false;
  }
  return true;
}

bool SetCurrentDailyMeal(int meal) {
  Transaction transaction;
  // The meal must be stored before the products are applied, because the slot is computed from the
  // control row just written.
  if (!gtrldiar.InsertOrUpdate(
          {.days = kCurrentMealRow, .source_product = 0, .dest_product = meal}) ||
      !gtrldiar.Save() || !ApplyDailyProductsForCurrentMeal()) {
    return false;
  }
  return transaction.Commit();
}
