#pragma once

// The daily plan as the back office shows, edits and prints it: the days and meals of its period,
// the placeholders with the dish of a slot, the summary of its configuration and the printed plan.

#include <string>
#include <vector>

#include "shop/daily_meals.h"

class PrintJob;
struct ProductRow;

struct DailySlotItem {
  std::string text;
  int slot = 0;
};
// The days of the period (one, the week, or the P days of the period that holds today), and each
// day's meals when there are two or more a day ("%d: %s").
std::vector<DailySlotItem> DailySlotItems(const DailyConfig& config, DayNumber today);
// The products of the daily family that are not deleted, in table order.
std::vector<ProductRow> DailyPlaceholders(int family);
// "placeholder\tdish" of the slot, "(empty)" for none.
std::string DailyPlanItemText(const ProductRow& placeholder, int slot);
std::string DailyConfigSummary(const DailyConfig& config);

// The configuration rows that a new plan starts from, in place of every row of the plan. A period
// below one day is refused.
[[nodiscard]] bool WriteDailyConfig(int period_days, DayNumber first_day, int family, int meals);

// For a text "n:rest", the name of meal n, the colon and the rest; any other text as it is.
std::string FormatMealLabel(std::string_view text);

void PrintDailyFamilySlot(int slot, PrintJob& job, int family);
void PrintDailySlot(int slot, PrintJob& job);
// One document of the slot under its title, sent `copies` times to the system printer.
void PrintDailyDay(int slot, std::string_view slot_text, int copies);
// One document of every slot, each under its title, a dashed rule between two.
void PrintAllDailySlots(const std::vector<DailySlotItem>& slots);
