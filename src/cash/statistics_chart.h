#pragma once

// The statistics of one business day in time slots: income, clients, personnel costs, costs
// against income and income per client, and their printout as a chart of marks.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/dates.h"
#include "screen/chart_values.h"

class DailyRecords;

enum class StatisticsKind {
  kIncome = 1,
  kClients = 2,
  kPersonnelCosts = 3,
  kCostsOverIncome = 4,
  kIncomePerClient = 5,
};

struct StatisticsChartData {
  std::vector<ChartPoint> points;  // One a slot, labelled with its start ("10:15").
  std::string legend;              // "Grand Total 30.00"
  double total = 0;                // The legend's figure; 0 when it shows "---".
};

// The hourly cost of each employee category, from the parameters NACS "0" to "9".
std::array<double, 10> LoadCategoryHourlyCosts();
// The day's chart in slots of that many minutes, from the slot of its first session event to
// that of its last event or document; nothing when the day has no session event.
std::optional<StatisticsChartData> DrawStatisticsChart(StatisticsKind kind, int slot_minutes,
                                                       const DailyRecords& records);
// How a kind's values read: money, a count or a percentage.
ChartFormatter StatisticsFormatter(StatisticsKind kind);
// Prints the chart as rows of marks, its largest value the full width, on the terminal's system
// printer.
void PrintStatisticsChart(const StatisticsChartData& chart, StatisticsKind kind, DayNumber day);
