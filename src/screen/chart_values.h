#pragma once

// What a chart shows, apart from the widget that draws it: its points and how a value is written.

#include <functional>
#include <string>

using ChartFormatter = std::function<std::string(double)>;

// Money, "%d" of the rounded value, and "%.2f%%".
std::string FormatChartAmount(double value);
std::string FormatChartInteger(double value);
std::string FormatChartPercent(double value);

struct ChartPoint {
  std::string label;  // At most 31 characters.
  bool tick = false;  // The label shows under the axis.
  double value = 0;
};
