#pragma once

// The reporting screen on paper: what it was chosen to show, its curves row by row and its
// totals, on the terminal's system printer, as the cash reports print.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "cash/planning/production_report.h"
#include "core/dates.h"

// The curves' names, as the check boxes read for the first seven.
inline constexpr std::array<const char*, kReportSeries> kReportSeriesCaptions = {
    "Stock",       "Waste Sold",   "Request",         "Order\aproduction",        "Waste",
    "Req. Cancel", "Order Cancel", "Demand per hour", "Recorded demand per hour",
};
inline constexpr int kCheckedSeries = 7;

// What the screen shows the report of, as it reads there.
struct ReportChoice {
  std::string product;
  DayNumber day = 0;
  std::string period;
  std::string filter;
  std::array<bool, kCheckedSeries> shown{};  // The curves whose boxes are ticked.
  // Each total's caption and its field's text.
  std::vector<std::pair<std::string, std::string>> totals;
};

// After the choice, a row a shown minute and curve: the stock where it changes, every event where
// there is one, and the demand curves at the times that the chart marks; hidden curves are left
// out. Then the totals.
void PrintProductionReport(const ProductionReport& report, const ReportChoice& choice, int printer);
