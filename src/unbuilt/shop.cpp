// The shop without its daily plan of meals and its unique codes.

// Without a daily plan there is no current meal.
#include "shop/daily_meals.h"

int GetCurrentDailyMeal() { return 0; }

// Without unique codes, a template's UID tag prints its DEFAULT.

#include "shop/unique_codes.h"

std::optional<std::string> ComposeUidCode(const UidFields&, std::string_view) {
  return std::nullopt;
}
