#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/chart_values.h"
#include "screen/colour.h"
#include "screen/font.h"
#include "screen/grob.h"

enum class ChartStyle {
  kBars = 0,
  kGradientBars = 1,
  kReliefBars = 2,
  kLines = 3,
};

struct ChartSeriesStyle {
  ChartStyle style = ChartStyle::kBars;
  Colour colour = colour::kDefault;
  Colour colour2 = colour::kDefault;  // Where a gradient or a relief ends.
  int line_width = 2;                 // In eighths of a cell.
  bool show_values = false;           // The value above the highest point.
  ChartFormatter formatter = FormatChartInteger;
};

class Chart;

class ChartSeries {
 public:
  void AddPoint(std::string_view label, bool tick, double value);
  void Clear();
  void SetVisible(bool visible);

  const std::vector<ChartPoint>& points() const { return points_; }
  const ChartSeriesStyle& style() const { return style_; }
  bool visible() const { return visible_; }

 private:
  friend class Chart;
  ChartSeries(Chart& chart, ChartSeriesStyle style) : chart_(chart), style_(std::move(style)) {}

  Chart& chart_;
  ChartSeriesStyle style_;
  std::vector<ChartPoint> points_;
  bool visible_ = true;
};

// Series of values over a common axis: bars side by side, or lines. The value axis starts at 0,
// or lower when a value is below it, and its grid lines are labelled by the first series'
// formatter.
class Chart : public Grob {
 public:
  using Place = CellRect;
  static constexpr int kMaxSeries = 9;
  static constexpr int kMaxPoints = 1440;

  Chart(ParentWindow parent, CellRect place, std::string_view caption = {});

  // Null when the chart has its nine.
  ChartSeries* AddSeries(ChartSeriesStyle style);
  // That many grid lines across the value axis, in that colour.
  void SetGridStyle(int lines, Colour colour);
  // The colour number and the font size of the labels.
  void SetTextStyle(int colour_number, FontSize font);
  // A colour number; -1 leaves the window's surface.
  void SetBackground(int colour_number);
  // The colour number of the ticks under the axis, and their length in eighths of a cell.
  void SetTickStyle(int colour_number, int length);

  const std::vector<std::unique_ptr<ChartSeries>>& series() const { return series_; }

  std::string ShownText() const override;

 private:
  friend class ChartSeries;

  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;

  std::vector<std::unique_ptr<ChartSeries>> series_;
  int grid_lines_ = 4;
  Colour grid_colour_ = colour::kDefault;
  Colour text_colour_ = colour::kDefault;
  FontSize text_font_ = FontSize::kSmall;
  int background_ = -1;
  Colour tick_colour_ = colour::kDefault;
  int tick_length_ = 4;
};
