/*
 * Draws one product's predicted consumption as a line over a day that starts at 06:00, and lets
 * the user change the settings behind it. Each pass of the loop sets the controls from `days`,
 * builds the predictions, copies one product's curve into the chart, frees the predictions and
 * then waits for a press. A new day or multiplier shows on the next pass but reaches the
 * configuration only after OK.
 */
#include <cstdio>

#include "cash/chart_options_screen.h"
#include "cash/planning/consumption_prediction.h"
#include "cash/planning/planning_model.h"
#include "cash/planning/planning_screens.h"
#include "cash/planning/planning_settings.h"
#include "cash/planning/planning_task.h"
#include "core/format.h"
#include "printing/production_planning.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/edit_session.h"

namespace {

// Splits the stored number in two: below this value the prediction runs in "Last" mode, from it on
// the number is one chosen day. The default of 0 therefore means "Last".
constexpr DayNumber kFirstSingleDay = 25202;

}  // namespace

void ShowPredictionGraph() {
  enum Command : CommandCode {
    kProductOrDeviation = 2,
    kLast = 3,
    kChooseDay = 4,
    kMultiplier = 5,
    kOk = 1001,
    kCancel = 1002,
    kActive = 1003,
  };
  Window window({0, 4, 63, 48}, "Product prediction graph");
  Chart chart(window, {1, 1, 60, 32}, "Consumption prediction");
  ChartSeriesStyle style = StoredChartStyle();
  style.style = ChartStyle::kLines;
  ChartSeries& series = *chart.AddSeries(style);
  chart.SetGridStyle(7, 43);
  chart.SetTickStyle(2, 2);
  Lista products(window, {1, 34, 21, 6}, "Production product", kProductOrDeviation);
  for (const int code : PlannedProducts()) {
    if (const auto product = gtrlmart.FindByKey(code)) products.AddItem(product->short_name, code);
  }
  products.SortByText();
  CheckBox deviation(window, {23, 34, 16}, "Show Deviation", kProductOrDeviation);
  CheckBox active(window, {42, 34, 20}, "Production planning active", kActive);
  active.SetChecked(IsProductionPlanningActive());
  Botao last(window, {1, 41, 10, 6}, "Last", kLast);
  Botao choose_day(window, {12, 41, 10, 6}, "Choose Day", kChooseDay);
  for (Botao* toggle : {&last, &choose_day}) {
    toggle->SetMode({ButtonMode::kToggle, ButtonMode::kLatching});
  }
  TextBox day(window, {22, 41, 10}, "Day", {.format = FieldFormat::kDate, .code = kChooseDay});
  TextBox multiplier(window, {33, 41, 7}, "Multiplier",
                     {.format = FieldFormat::kNumber,
                      .code = kMultiplier,
                      .text = GetConfigTextOr(kDemandMultiplierKey, "1.0")});
  Botao cancel(window, {41, 41, 10, 6}, "Cancel", kCancel, ButtonFace::FromValue(767),
               key::kEscape);
  Botao ok(window, {52, 41, 10, 6}, "OK", kOk, ButtonFace::FromValue(511), key::kEnter);

  // Stays 0, and so in "Last" mode, when the stored text is not a number.
  int days = 0;
  std::sscanf(GetConfigTextOr(kPredictionDaysKey, "0").c_str(), "%d", &days);
  day.SetDate(days < kFirstSingleDay ? PlanningDate() - 7 : days);

  CommandCode pressed = kNoCommand;
  for (;;) {
    const bool by_last = days < kFirstSingleDay;
    last.SetDown(by_last);
    choose_day.SetDown(!by_last);
    day.SetEnabled(!by_last);
    BuildPredictions(days, multiplier.GetNumber(), kRealView);
    series.Clear();
    const int product = products.empty() ? 0 : static_cast<int>(products.SelectedCode());
    // The pointer is used only before FreePredictions() below. A product without a prediction
    // leaves the chart empty.
    if (const ProductPrediction* prediction = FindPrediction(product)) {
      // Minutes 360 to 1799 run from 06:00 to 05:59 of the next day; 1500 wraps to 60 and reads
      // 01:00. The curves are per minute, so 0.05 is drawn as 3 an hour.
      for (int minute = 360; minute < 1800; ++minute) {
        const int clock = minute % kMinutesPerDay;
        const double value =
            deviation.checked() ? prediction->deviation[clock] : prediction->mean[clock];
        series.AddPoint(Format("%02d:%02d", clock / 60, clock % 60), clock % 60 == 0, value * 60);
      }
    }
    FreePredictions();

    pressed = window.Run({.exitable = true});
    if (pressed == kLast) days = 0;
    // The button and the date field share this code, so either one takes the date from the field.
    if (pressed == kChooseDay) days = day.GetDate();
    if (pressed == kOk || pressed == kCancel || ExitRequested()) break;
  }
  ClearExitRequest();
  if (pressed != kOk) return;
  EditSession edit(gtrlsc01);
  // The chain stops at the first key that fails, and Commit() is reached only when all three are
  // stored.
  const bool stored =
      SetPlanningKey(kPredictionDaysKey, last.down() ? "0" : Format("%d", day.GetDate())) &&
      SetPlanningKey(kDemandMultiplierKey, Format("%f", multiplier.GetNumber())) &&
      SetPlanningKey(kPlanningActiveKey, active.checked() ? "1" : "0");
  if (stored) static_cast<void>(edit.Commit());
}
