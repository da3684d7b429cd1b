#pragma once

// The daily plan of meals: the placeholders of the daily family stand, meal by meal, for the real
// products that the plan names for each slot of its period. The plan and its configuration are the
// rows of `gtrldiar`; the control rows -1 (period and first day, counted from 1 January 1970), -2
// (family and meals per day) and -3 (current meal) keep the form that stored and imported plans
// have.

#include "core/dates.h"

enum class DailyPeriodType { kDaily = 1, kWeekly = 2, kVariable = 3 };

struct DailyConfig {
  int period_days = 1;
  DayNumber first_day = kFirstDayOf1970 + 7;
  DailyPeriodType type = DailyPeriodType::kDaily;
  int family = 0;  // A multiple of 100 takes all its sub-families.
  int meals = 1;
  int current_meal = 0;
};

inline constexpr int kPeriodRow = -1;
inline constexpr int kFamilyRow = -2;
inline constexpr int kCurrentMealRow = -3;
// A placeholder's row of the products in automatic is its code plus this.
inline constexpr int kDailyPlaceholderOffset = 1000;

DailyConfig GetDailyConfig();
// The current meal of the daily plan; 0 when none, also after the day close.
int GetCurrentDailyMeal();
// The family of the daily dishes; 0 when the site has none.
int GetDailyFamily();
// Whether a product of that family belongs to the daily family.
bool IsInDailyFamily(int family_code, int daily_family);
// The slot of the plan that today's current meal takes its products from.
int GetDailyMealSlot(const DailyConfig& config, DayNumber today);
int GetDailyMealSlot();
// Writes the current slot's products into the products in automatic, as a replicated change, so
// that every terminal sells the same dish. False when that could not be stored.
bool ApplyDailyProductsForCurrentMeal();
// Stores the meal as the current one, as a replicated change, and applies its products.
bool SetCurrentDailyMeal(int meal);
