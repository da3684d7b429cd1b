/*
 * Turns a computed report into text rows and prints them between the screen's choices and its
 * totals. ProductionReportRows() goes minute by minute and, within a minute, curve by curve, so
 * the rows come out in time order; PrintProductionReport() puts the job together and sends it.
 */
#include "cash/planning/production_report_printout.h"

#include <cmath>

#include "cash/reports/report_columns.h"
#include "core/format.h"
#include "core/translation.h"
#include "printing/print_job.h"

namespace {

constexpr int kStock = 0;
constexpr int kFirstDemand = 7;

// Event quantities are whole numbers held as doubles, so they are rounded; demand is fractional
// and keeps one decimal.
std::string ValueText(int series, double value) {
  if (series >= kFirstDemand) return Format("%.1f", value);
  return Format("%d", static_cast<int>(std::lround(value)));
}

std::vector<std::string> ProductionReportRows(const ProductionReport& report,
                                              const ReportChoice& choice) {
  std::vector<std::string> rows;
  double stock = 0;
  for (const ProductionReport::Point& point : report.points) {
    for (int series = 0; series < kReportSeries; ++series) {
      // The two demand curves have no check box, so they must not be looked up in `shown`, which
      // has only seven entries.
      if (series < kCheckedSeries && !choice.shown[series]) continue;
      const double value = report.minutes[series][point.minute];
      // Compared with the last stock printed, which starts at 0: the values 0, 10, 10, 6, 0 give
      // rows for 10, 6 and the final 0.
      if (series == kStock) {
        // Where the curve ends the stock is not known to change.
        if (point.minute >= report.stock_end || value == stock) continue;
        stock = value;
      } else if (value == 0 || (series >= kFirstDemand && !point.tick)) {
        continue;
      }
      rows.push_back(
          ColumnLine(Format("%s %s", point.label, TranslateText(kReportSeriesCaptions[series])),
                     ValueText(series, value)));
    }
  }
  return rows;
}

}  // namespace

void PrintProductionReport(const ProductionReport& report, const ReportChoice& choice,
                           int printer) {
  // Stays in scope until the job is sent, so it spans every text translated below.
  const PaperLanguage paper;
  PrintJob job;
  StartReport(job);
  PrintReportTitle(job, "Production Reporting");
  job.AddCentredLine(ReportTimeText("Report - date %s  hour %02d:%02d\aLEN 40"));
  job.AddLine(ColumnLine(TranslateText("Production product"), choice.product));
  job.AddLine(ColumnLine(TranslateText("Day"), DateToText(choice.day)));
  job.AddLine(ColumnLine(TranslateText("Period"), TranslateText(choice.period)));
  job.AddLine(ColumnLine(TranslateText("Data filter"), TranslateText(choice.filter)));
  job.AddSeparatorLine(1);
  for (const std::string& row : ProductionReportRows(report, choice)) job.AddLine(row);
  job.AddSeparatorLine(1);
  for (const auto& [caption, text] : choice.totals) {
    job.AddLine(ColumnLine(TranslateText(caption), text));
  }
  EndAndSendReport(job, printer);
}
