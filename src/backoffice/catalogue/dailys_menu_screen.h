#pragma once

// The daily meals: the current meal, the plan of the period's slots and its configuration.

#include "shop/daily_meals.h"

class Lista;
class TextBox;

void DailysMenu();
void DailyPlanScreen();
// 1 when the plan was configured anew (in the plan screen's edit), else 0.
int DailyConfigurationScreen();
// The product reservations of the daily products, from the menu's "Reserves".
void ProductReservationScreen();
// The special products of the reservations and their prices.
void ReservationSetupScreen();

void FillDailySlotList(Lista& list, int offset);
void FillDailyPlanList(Lista& list, int slot);
void SetDailyPeriodBoxes(DailyPeriodType type, TextBox& days, TextBox& first_day);
void ShowDailyConfigSummary(TextBox& box);
