/*
 * Plots up to nine series over one value axis. The setters and the series' own methods only store
 * data and invalidate the chart; Draw works everything out anew each time. It first finds the
 * value range of the visible series that have points, rounds it to a readable grid, and takes room
 * for the labels from the plot. Then it paints the grid, the series in the order they were added,
 * and last the labels under the axis, so later series cover earlier ones.
 */
#include "screen/widgets/chart.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace {

constexpr std::size_t kMaxLabel = 31;
constexpr int kBarSharePercent = 80;

// A step for the grid that reads well: 1, 2 or 5 times a power of ten.
double NiceStep(double rough) {
  // The logarithm below needs a positive number; a range of zero gets a step of 1.
  if (rough <= 0) return 1;
  // For 32.5 the power is 10; 10 and 20 are too small, so the step is 50. For 70 none of the three
  // reaches it, and the result is 100.
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= rough) return factor * power;
  }
  return 10 * power;
}

Rgb ColourOf(Colour colour, Rgb fallback) {
  return colour == colour::kDefault ? fallback : Theme::Shown(colour);
}

}  // namespace

std::string FormatChartAmount(double value) { return FormatMoney(value); }
std::string FormatChartInteger(double value) { return Format("%d", RoundToInt(value)); }
std::string FormatChartPercent(double value) { return Format("%.2f%%", value); }

void ChartSeries::AddPoint(std::string_view label, bool tick, double value) {
  // Points past the limit are dropped without notice.
  if (points_.size() >= static_cast<std::size_t>(Chart::kMaxPoints)) return;
  points_.push_back({std::string(label.substr(0, std::min(label.size(), kMaxLabel))), tick, value});
  chart_.Invalidate();
}

void ChartSeries::Clear() {
  points_.clear();
  chart_.Invalidate();
}

void ChartSeries::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  chart_.Invalidate();
}

Chart::Chart(ParentWindow parent, CellRect place, std::string_view caption)
    : Grob(parent, place, caption) {}

ChartSeries* Chart::AddSeries(ChartSeriesStyle style) {
  if (static_cast<int>(series_.size()) >= kMaxSeries) return nullptr;
  // Each series has its own allocation, so the pointers handed out stay valid as the vector grows.
  // Its constructor is private to Chart, hence the plain new.
  series_.push_back(std::unique_ptr<ChartSeries>(new ChartSeries(*this, std::move(style))));
  Invalidate();
  return series_.back().get();
}

void Chart::SetGridStyle(int lines, Colour colour) {
  // At least one line, because Draw divides the value range by this number.
  grid_lines_ = std::clamp(lines, 1, 20);
  grid_colour_ = ColourToPaletteIndex(colour);
  Invalidate();
}

void Chart::SetTextStyle(int colour_number, FontSize font) {
  text_colour_ = ColourToPaletteIndex(colour_number);
  text_font_ = font;
  Invalidate();
}

void Chart::SetBackground(int colour_number) {
  // Every negative number becomes -1, which Draw takes as no background.
  background_ = colour_number < 0 ? -1 : ColourToPaletteIndex(colour_number);
  Invalidate();
}

void Chart::SetTickStyle(int colour_number, int length) {
  tick_colour_ = ColourToPaletteIndex(colour_number);
  tick_length_ = std::max(0, length);
  Invalidate();
}

std::string Chart::ShownText() const {
  std::string text = caption().empty() ? "" : CaptionAsRead(caption());
  for (const auto& series : series_) {
    // Only the first visible series gives its labels, even if it has no points.
    if (!series->visible()) continue;
    for (const ChartPoint& point : series->points()) {
      if (point.tick && !point.label.empty()) text += (text.empty() ? "" : "\n") + point.label;
    }
    break;
  }
  return text;
}

void Chart::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  const Theme& theme = CurrentTheme();
  if (background_ >= 0) bitmap.FillRoundRect(area, theme.Radius(), Theme::Shown(background_));
  PixelRect plot = area.Inset(theme.Gap() * 2, theme.Gap() * 2);
  if (!caption().empty()) {
    const PixelRect strip = theme.CaptionStrip(plot);
    theme.PaintCaption(bitmap, strip, CaptionAsRead(caption()));
    plot = {plot.x, strip.bottom(), plot.width, plot.bottom() - strip.bottom()};
  }

  std::vector<const ChartSeries*> shown;
  std::size_t points = 0;
  // Both ends start at 0, so the zero line is always within the range, whether the values are all
  // positive or all negative.
  double low = 0;
  double high = 0;
  for (const auto& series : series_) {
    if (!series->visible() || series->points().empty()) continue;
    shown.push_back(series.get());
    points = std::max(points, series->points().size());
    for (const ChartPoint& point : series->points()) {
      low = std::min(low, point.value);
      high = std::max(high, point.value);
    }
  }
  // With values up to 130 and 4 lines, 32.5 becomes a step of 50 and the axis runs from 0 to 150,
  // so fewer lines than asked may appear.
  const double step = NiceStep((high - low) / grid_lines_);
  low = std::floor(low / step) * step;
  // Keeps the range at least one step high, so y_of never divides by zero; an empty chart runs
  // from 0 to 1.
  high = std::max(low + step, std::ceil(high / step) * step);

  const Font font(text_font_);
  const Rgb ink = ColourOf(text_colour_, theme.MutedText());
  const ChartFormatter format = shown.empty() || !shown.front()->style().formatter
                                    ? FormatChartInteger
                                    : shown.front()->style().formatter;
  int label_width = 0;
  // The half step of slack keeps the top line when repeated addition overshoots slightly. The grid
  // loop below uses the same bound, so each label it draws was measured here.
  for (double value = low; value <= high + step / 2; value += step) {
    label_width = std::max(label_width, TextWidth(font, format(value)));
  }
  const int line = TextHeight(font);
  const int tick = tick_length_ * CellHeight() / 8;
  // Leaves the value labels on the left, half a text line above for the topmost label, and the
  // ticks with one line of text below.
  plot = {plot.x + label_width + theme.Unit(), plot.y + line / 2,
          plot.width - label_width - theme.Unit(), plot.height - line / 2 - line - tick};
  if (plot.width <= 0 || plot.height <= 0) return;

  const auto y_of = [&](double value) {
    // Screen y grows downwards, so heights are taken off the bottom edge.
    return plot.bottom() - static_cast<int>((value - low) / (high - low) * plot.height);
  };
  const Rgb grid = ColourOf(grid_colour_, theme.Divider());
  for (double value = low; value <= high + step / 2; value += step) {
    const int y = y_of(value);
    bitmap.HLine(plot.x, plot.right() - 1, y, value == 0 ? Ink(theme.MutedText()) : Ink(grid));
    bitmap.DrawText({plot.x - theme.Unit() / 2, y}, font, ink, Align::kRight, format(value));
  }
  // The grid is shown even without data. Past this line there is at least one shown series with
  // points, which the division by points and the searches for a maximum rely on.
  if (points == 0) return;

  const double slot = double(plot.width) / points;
  const int bars = static_cast<int>(std::ranges::count_if(
      shown, [](const ChartSeries* s) { return s->style().style != ChartStyle::kLines; }));
  // Line series take no room. With slots of 60 pixels and two bar series, each bar is 24 wide.
  const double bar = bars == 0 ? 0 : slot * kBarSharePercent / 100 / bars;
  const int zero = y_of(std::clamp(0.0, low, high));
  int bar_index = 0;
  std::size_t palette = 0;
  const Rgb kSeriesColours[] = {theme.Accent(),     Rgb::Hex(0xF59E0B), Rgb::Hex(0x10B981),
                                Rgb::Hex(0xEF4444), Rgb::Hex(0x8B5CF6), Rgb::Hex(0x06B6D4),
                                Rgb::Hex(0xEC4899), Rgb::Hex(0x84CC16), Rgb::Hex(0x64748B)};
  for (const ChartSeries* series : shown) {
    const ChartSeriesStyle& style = series->style();
    // The palette moves on for each shown series, even one with its own colour. Hidden or empty
    // series take no place, so hiding one can change the colours of those after it.
    const Rgb colour =
        ColourOf(style.colour, kSeriesColours[palette++ % std::size(kSeriesColours)]);
    const Rgb colour2 = ColourOf(style.colour2, Mix(colour, {255, 255, 255}, 45));
    const std::vector<ChartPoint>& values = series->points();
    if (style.style == ChartStyle::kLines) {
      const int width = std::max(1, style.line_width * CellWidth() / 8);
      // Starts at the second point, so a series with a single point draws no line.
      for (std::size_t i = 1; i < values.size(); ++i) {
        const auto x = [&](std::size_t at) { return plot.x + int((at + 0.5) * slot); };
        bitmap.DrawLine({x(i - 1), y_of(values[i - 1].value)}, {x(i), y_of(values[i].value)},
                        colour, width);
      }
    } else {
      // Half of the free share goes before the first bar: in slots of 60 with two series, the bars
      // start at 6 and 30, leaving 6 at the end.
      const double offset = slot * (100 - kBarSharePercent) / 200 + bar * bar_index++;
      for (std::size_t i = 0; i < values.size(); ++i) {
        const int left = plot.x + int(i * slot + offset);
        // Many points can make a bar narrower than a pixel; it still gets one.
        const int right = std::max(left + 1, plot.x + int(i * slot + offset + bar));
        // A negative value lies below the zero line, so its column starts at zero and hangs down.
        const int top = std::min(zero, y_of(values[i].value));
        const PixelRect column = {left, top, right - left, std::abs(y_of(values[i].value) - zero)};
        if (column.empty()) continue;
        bitmap.FillRect(column, colour);
        if (style.style == ChartStyle::kGradientBars) {
          bitmap.FillRect({column.x, column.y, column.width, column.height / 3}, colour2);
        } else if (style.style == ChartStyle::kReliefBars && column.width > 2) {
          bitmap.Bevel(column, false, std::max(1, column.width / 8));
        }
      }
    }
    if (style.show_values) {
      // When several points share the highest value, the first is labelled.
      const auto top = std::ranges::max_element(values, {}, &ChartPoint::value);
      const int x = plot.x + int((top - values.begin() + 0.5) * slot);
      bitmap.DrawText(
          {x, y_of(top->value) - 2}, font, ink, Align::kBottom,
          style.formatter ? style.formatter(top->value) : FormatChartInteger(top->value));
    }
  }

  // The labels of the longest series, where they do not run into one another.
  const ChartSeries* labelled =
      *std::ranges::max_element(shown, {}, [](const ChartSeries* s) { return s->points().size(); });
  const Rgb tick_ink = ColourOf(tick_colour_, theme.MutedText());
  // The first label may reach left of the plot, by up to the width of the value labels.
  int free_from = plot.x - label_width;
  for (std::size_t i = 0; i < labelled->points().size(); ++i) {
    const ChartPoint& point = labelled->points()[i];
    if (!point.tick) continue;
    const int x = plot.x + int((i + 0.5) * slot);
    if (tick > 0) bitmap.VLine(x, plot.bottom(), plot.bottom() + tick, tick_ink);
    const int width = TextWidth(font, point.label);
    // The tick stays, only its text is left out. With labels 40 wide, a unit of 4 and slots of 20,
    // a label centred at 100 frees the space from 124, so those at 120 and 140 are skipped and 160
    // is drawn.
    if (x - width / 2 < free_from) continue;
    bitmap.DrawText({x, plot.bottom() + tick}, font, ink, Align::kTop, point.label);
    free_from = x + width / 2 + theme.Unit();
  }
}
