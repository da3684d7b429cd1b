// The shop without its daily plan of meals.

// Without a daily plan there is no current meal and no family of daily dishes.
#include "shop/daily_meals.h"

int GetCurrentDailyMeal() { return 0; }
int GetDailyFamily() { return 0; }

// Without the euro change-over the amounts stay in the currency they are shown in.
#include "shop/display_currency.h"

void ToggleDisplayCurrency() {}
