// The shop without its daily plan of meals.

// Without a daily plan there is no current meal and no family of daily dishes.
#include "shop/daily_meals.h"

int GetCurrentDailyMeal() { return 0; }
int GetDailyFamily() { return 0; }
