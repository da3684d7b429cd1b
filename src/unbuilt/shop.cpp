// Without a daily plan there is no current meal.
#include "shop/daily_meals.h"

int GetCurrentDailyMeal() { return 0; }
