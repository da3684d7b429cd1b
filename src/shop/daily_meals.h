#pragma once

// The daily plan of meals.

// The current meal of the daily plan; 0 when none, also after the day close.
int GetCurrentDailyMeal();
// The family of the daily dishes; 0 when the site has none.
int GetDailyFamily();
