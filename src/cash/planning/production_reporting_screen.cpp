/*
 * Lets the user choose a product, a day, a period and a run, and shows the resulting report as a
 * chart with totals. Apart from leaving, only "Print" is told from other presses: after any of
 * them the next pass reads all the controls, computes the report again and refills the chart and
 * the fields. Printing therefore happens one pass after its press, from the report and the field
 * texts just set.
 */
#include <array>

#include "cash/chart_options_screen.h"
#include "cash/daily_records.h"
#include "cash/planning/planning_model.h"
#include "cash/planning/planning_screens.h"
#include "cash/planning/production_report.h"
#include "cash/planning/production_report_printout.h"
#include "core/translation.h"
#include "printing/system_printer.h"
#include "screen/widgets.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// Indexed like `kReportSeriesCaptions`; the first seven also colour the check boxes.
constexpr std::array<int, kReportSeries> kSeriesColours = {58, 151, 168, 24, 144, 28, 4, 168, 0};

constexpr std::array<int, 7> kBoxX = {1, 10, 20, 30, 40, 50, 60};
constexpr std::array<int, 7> kBoxWidth = {8, 9, 9, 9, 9, 9, 10};

// The planned products that the product table knows, by name.
void FillPlannedProducts(Lista& list) {
  for (const int code : PlannedProducts()) {
    if (const auto product = gtrlmart.FindByKey(code)) list.AddItem(product->short_name, code);
  }
  list.SortByText();
}

}  // namespace

void ShowProductionReporting() {
  // Day and period can share a code, and the boxes take 10 to 16, because a press of these only
  // has to start a new pass.
  enum Command : CommandCode { kProduct = 2, kPrint = 3, kDayOrPeriod = 4, kFirstBox = 10 };
  Window window({0, 0, 71, 56}, "Production Reporting");
  Chart chart(window, {1, 1, 69, 34});
  chart.SetGridStyle(7, 172);
  chart.SetBackground(215);
  chart.SetTextStyle(0, FontSize::kTiny);
  chart.SetTickStyle(2, 2);
  std::array<ChartSeries*, kReportSeries> series{};
  for (int index = 0; index < kReportSeries; ++index) {
    ChartSeriesStyle style = StoredChartStyle();
    // Stock and the events are drawn as bars; the two demand curves, 7 and 8, as lines.
    style.style = index <= 6 ? ChartStyle::kBars : ChartStyle::kLines;
    style.colour = kSeriesColours[index] + 256;
    series[index] = chart.AddSeries(style);
  }
  std::array<CheckBox*, kCheckedSeries> boxes{};
  for (int index = 0; index < kCheckedSeries; ++index) {
    boxes[index] = &window.Add<CheckBox>(CellSpan{kBoxX[index], 36, kBoxWidth[index]},
                                         kReportSeriesCaptions[index], kFirstBox + index);
    boxes[index]->SetChecked(true);
    boxes[index]->SetColour(kSeriesColours[index] + 256);
  }
  Lista products(window, {1, 40, 16, 6}, "Production product", kProduct);
  FillPlannedProducts(products);
  TextBox day(window, {18, 40, 10}, "Day", {.format = FieldFormat::kDate, .code = kDayOrPeriod});
  day.SetDate(GetLogicDate());
  Lista period(window, {29, 40, 11, 6}, "Period", kDayOrPeriod);
  // The codes are ReportPeriodBit values, so the whole day is 1 | 2 = 3.
  period.AddItem("6AM -> 6PM", 1);
  period.AddItem("6PM -> 6AM", 2);
  period.AddItem("24 Hour", 3);
  Botao print(window, {29, 49, 11, 6}, "Print", kPrint, ButtonFace::FromValue(2303));
  Lista filter(window, {1, 49, 27, 6}, "Data filter");
  // Only 7 is tested below; any other selection gives the real run.
  filter.AddItem("Real", 3);
  filter.AddItem("Theoretical", 7);
  const TextBoxOptions total{
      .format = FieldFormat::kNumber, .editable = false, .caption_width = 17};
  TextBox wait(window, {41, 40, 29}, "Total wait time (prod*min)", total);
  TextBox waste(window, {41, 44, 29}, "Total Waste", total);
  TextBox requests(window, {41, 48, 29}, "Total Requests", total);
  TextBox waste_sold(window, {41, 52, 29}, "Total Waste Sold", total);

  DailyRecords records;
  bool print_asked = false;
  for (;;) {
    const DayNumber chosen = day.GetDate();
    // The records are opened again only when the date differs from theirs; other presses reuse
    // them.
    if (chosen != records.day()) records.Open(chosen);
    // An unticked box hides its curve only. The points are still added, and the totals and the
    // range of minutes still take it into account.
    for (int index = 0; index < kCheckedSeries; ++index) {
      series[index]->SetVisible(boxes[index]->checked());
    }
    const int view = filter.SelectedCode() == 7 ? kTheoreticalView : kRealView;
    const int product = products.empty() ? 0 : static_cast<int>(products.SelectedCode());
    const ProductionReport report =
        ComputeProductionReport(records, product, static_cast<int>(period.SelectedCode()), view);
    for (int index = 0; index < kReportSeries; ++index) {
      series[index]->Clear();
      // The points already carry the period and the range, so all nine curves get the same labels
      // in step.
      for (const ProductionReport::Point& point : report.points) {
        series[index]->AddPoint(point.label, point.tick, report.minutes[index][point.minute]);
      }
    }
    waste.SetInt(report.waste);
    requests.SetInt(report.requests);
    // The report counts units x hours and the caption speaks of minutes: 1.5 is shown as 90.
    wait.SetNumber(report.wait * 60);
    waste_sold.SetInt(report.waste_sold);
    if (print_asked) {
      ReportChoice choice{.day = chosen,
                          .period = period.SelectedItem()->text,
                          .filter = filter.SelectedItem()->text};
      // With no product selected the name on paper stays empty.
      if (const ListItem* chosen_product = products.SelectedItem()) {
        choice.product = chosen_product->text;
      }
      for (int index = 0; index < kCheckedSeries; ++index) {
        choice.shown[index] = boxes[index]->checked();
      }
      // Read back from the fields, so that the paper has the same text as the screen; the fields
      // must have been set for this report before.
      for (const TextBox* field : {&wait, &waste, &requests, &waste_sold}) {
        choice.totals.emplace_back(field->caption(), field->text());
      }
      PrintProductionReport(report, choice, GetSystemPrinter());
    }

    // Every press shows the report anew; "Print" then prints what it shows.
    print_asked = window.Run({.exitable = true}) == kPrint;
    if (ExitRequested()) break;
  }
  records.Close();
  ClearEscape();
}
