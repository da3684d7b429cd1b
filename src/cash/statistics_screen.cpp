/*
 * Lets the user pick a business day and browse its statistics in a window with a chart, kind
 * buttons, a period list, a style dialog and printing. StatisticsMenu opens the day's records and
 * hands them to ShowStatisticsChart, whose loop redraws when the kind, the period or the look
 * changes. The look is loaded from shared values when the window opens and written back when it
 * closes.
 */
#include "cash/statistics_screen.h"

#include <memory>

#include "cash/cash_reports.h"
#include "cash/chart_options_screen.h"
#include "cash/daily_records.h"
#include "cash/record_days_dialog.h"
#include "cash/statistics_chart.h"
#include "core/format.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/widgets/chart.h"
#include "shop/terminal_keys.h"
#include "tabledb/shared_values.h"

namespace {

// Plain commands stay below 13, so they cannot be mistaken for the coded ones, whose low four bits
// are 13 or 14 and whose higher bits carry a number. Kind 2 is 2 * 16 + 14 = 46, and 46 / 16 gives
// the 2 back.
enum Command : CommandCode { kConfigure = 1, kPrint = 2, kOk = 3, kStyle = 4, kWidth = 5 };
constexpr CommandCode kKindBits = 14;
constexpr CommandCode kPeriodBits = 13;
constexpr CommandCode kStep = 16;
// In the order of the "Period" list, whose selected index is used here.
constexpr int kPeriods[] = {60, 30, 15};
constexpr int kGradientFrom = 466;
constexpr int kGradientTo = 436;

// The choices that last from one opening of the window to the next, except the line width, which
// is neither loaded nor stored and starts at 4.
struct ChartLook {
  int period = 0;  // Index into kPeriods.
  ChartStyle style = ChartStyle::kGradientBars;
  int colour = kGradientFrom;
  int colour2 = kGradientTo;
  int line_width = 4;

  static ChartLook Stored() {
    ChartLook look;
    // A stored value outside the list, such as 7, would index past kPeriods; it becomes 2.
    look.period = std::clamp(GetSharedInt("CHARTPERIOD"), 0, 2);
    const ChartSeriesStyle stored = StoredChartStyle();
    look.style = stored.style;
    look.colour = stored.colour;
    look.colour2 = stored.colour2;
    return look;
  }
  void Store() const {
    SetSharedInt("CHARTPERIOD", period, Broadcast::kYes);
    SetSharedInt("CHARTTIPO", static_cast<int>(style), Broadcast::kYes);
    SetSharedInt("CHARTCOR", colour, Broadcast::kYes);
    SetSharedInt("CHARTCOR2", colour2, Broadcast::kYes);
  }
};

// Edits `look` in place. There is no way to cancel: leaving with an exit request applies the
// choices just as OK does.
void ChartStyleDialog(ChartLook& look) {
  Window window({0, 0, 34, 34}, "Statistics");
  window.Centre();
  Lista style(window, {1, 1, 32, 6}, "Style", kStyle);
  // The order must follow the values of ChartStyle, as the style is turned into a list index and
  // back by a cast.
  for (const char* name : {"Simple Bars", "Gradient Bars", "Relief Bars", "Lines"}) {
    style.AddItem(TranslateText(name), style.size());
  }
  style.SelectIndex(static_cast<int>(look.style));
  Texto text(window, {1, 9}, "Text");
  Relevo frame(window, {1, 11, 32, 10});
  Texto first(window, {2, 12}, "Color");
  ColorBox colour(window, {2, 14}, look.colour, {.editable = true});
  Texto second(window, {17, 12}, "Color 2");
  ColorBox colour2(window, {17, 14}, look.colour2, {.editable = true});
  Lista width(window, {1, 23, 32, 6}, "Line Width", kWidth);
  // The codes are the pixel counts themselves, so the width is selected and read by code, not by
  // index.
  width.AddItem(TranslateText("1 Pixel"), 1);
  for (int pixels = 2; pixels <= 5; ++pixels) {
    width.AddItem(TranslateText("%d Pixel's", pixels), pixels);
  }
  width.SelectCode(look.line_width);
  OkButton ok(window, {22, 30}, kOk);
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // Presses in the two lists also end Run; they are ignored here, as the widgets are read after
    // the loop.
    if (pressed == kOk || ExitRequested()) break;
  }
  // Otherwise the chart window's loop would find the same exit request and close too.
  ClearEscape();
  // No selection, a negative index, falls back to the first style.
  look.style = static_cast<ChartStyle>(std::max(0, style.selected_index()));
  look.colour = colour.colour();
  look.colour2 = colour2.colour();
  look.line_width = static_cast<int>(width.SelectedCode());
}

}  // namespace

void ShowStatisticsChart(const DailyRecords& records, DayNumber day) {
  ChartLook look = ChartLook::Stored();
  Window window({0, 0, 58, 56}, "Statistics");
  window.Centre();
  std::unique_ptr<Chart> chart;
  static constexpr const char* kKinds[] = {"Income", "Clients", "Personnel\\Costs",
                                           "Costs/\\Income", "Income/\\Client"};
  std::vector<std::unique_ptr<Botao>> kinds;
  // Runs from 1 to match the values of StatisticsKind, which the press is cast to.
  for (int kind = 1; kind <= 5; ++kind) {
    kinds.push_back(std::make_unique<Botao>(window, CellRect{1 + (kind - 1) * 9, 45, 8, 6},
                                            kKinds[kind - 1], kind * kStep + kKindBits));
  }
  Lista period(window, {46, 45, 11, 6}, "Period");
  for (const char* name : {"1 Hour", "30 min", "15 min"}) {
    period.AddItem(TranslateText(name), period.size() * kStep + kPeriodBits);
  }
  period.SelectIndex(look.period);
  Botao configure(window, {1, 52, 14, 4}, "Configure", kConfigure, {}, 59);
  Botao print(window, {43, 52, 14, 4}, "Print", kPrint, {},
              GetTerminalKeyForFunction(KeyFunction::kInvoice));
  StatisticsKind kind = StatisticsKind::kIncome;
  // Kept between turns, so that printing uses exactly the data on the screen.
  StatisticsChartData shown;
  bool redraw = true;
  for (;;) {
    // Done on every turn, not just on a redraw, so that pressing the current kind again still
    // leaves its button down.
    for (int index = 0; index < 5; ++index)
      kinds[index]->SetDown(index + 1 == static_cast<int>(kind));
    if (redraw) {
      look.period = std::max(0, period.selected_index());
      // A day without session events gives an empty chart with no legend.
      shown =
          DrawStatisticsChart(kind, kPeriods[look.period], records).value_or(StatisticsChartData{});
      // The legend and series belong to one drawing, so each redraw builds a new chart in place of
      // the old one.
      chart = std::make_unique<Chart>(window, CellRect{1, 1, 56, 43}, shown.legend);
      // The grid and labels keep the theme's colours, so that they read on its surface.
      chart->SetGridStyle(3, colour::kDefault);
      chart->SetBackground(-1);
      chart->SetTickStyle(colour::kDefault, 2);
      ChartSeries* series = chart->AddSeries({.style = look.style,
                                              .colour = look.colour,
                                              .colour2 = look.colour2,
                                              .line_width = look.line_width,
                                              .formatter = StatisticsFormatter(kind)});
      for (const ChartPoint& point : shown.points) {
        series->AddPoint(point.label, point.tick, point.value);
      }
      redraw = false;
    }
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      break;
    }
    if ((pressed & 0xf) == kKindBits && pressed / kStep >= 1 && pressed / kStep <= 5) {
      const auto chosen = static_cast<StatisticsKind>(pressed / kStep);
      // Compared before `kind` is overwritten; pressing the current kind draws nothing anew.
      redraw = chosen != kind;
      kind = chosen;
    } else if ((pressed & 0xf) == kPeriodBits) {
      redraw = true;
    } else if (pressed == kConfigure) {
      ChartStyleDialog(look);
      redraw = true;
    } else if (pressed == kPrint) {
      PrintStatisticsChart(shown, kind, day);
    }
  }
  // The exit request is the only way out of the loop, so the look is stored however it was
  // changed.
  look.Store();
}

void StatisticsMenu() {
  const std::optional<DayNumber> day = AskDayToConsult();
  if (!day) return;
  DailyRecords records;
  records.Open(*day);
  const auto has_rows = [](const tabela* table) { return table != nullptr && !table->empty(); };
  // All three document tables must have rows, although the chart itself reads only the headers and
  // the session events.
  if (has_rows(records.fdocheader()) && has_rows(records.fdocdetail()) &&
      has_rows(records.fdocfooter())) {
    ShowStatisticsChart(records, *day);
  } else {
    ShowErrorDialog(ErrorType::kDatabase, "Registers do not exist.");
  }
}

void StatisticsCharts() { StatisticsMenu(); }
