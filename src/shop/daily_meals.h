#pragma once

// The daily plan of meals.

// The current meal of the daily plan; 0 when none, also after the day close.
int GetCurrentDailyMeal();
