#pragma once

// What the reporting screen shows of a business day's planning events for one product: nine
// curves with one value a minute from 06:00 to 06:00, and the day's totals.

#include <array>
#include <string>
#include <vector>

#include "tabledb/dictionary/planning.h"

#include "cash/planning/consumption_prediction.h"

class DailyRecords;

// A batch as the report follows it: what was taken of it, and how much of that after it expired.
struct ReportBatch {
  int used = 0;
  int sold_expired = 0;
  ProductionEventRow order;  // Stamped when it is ready.
};

// Takes the event from the batches of its product, or gives back to them, and follows `pending`,
// what was requested and not yet covered by a batch. Gives the change of the units sold after
// their batch expired.
int ConsumeFromBatches(const ProductionEventRow& event, std::vector<ReportBatch>& batches,
                       int shelf_life, int& pending);

// Per minute of the day: the requests of the product, or with `snapshots` the demand per hour
// that the real run recorded, each held until the next.
void EventsPerMinute(const std::vector<ProductionEventRow>& events, MinuteSeries& series,
                     int product, bool snapshots);
// The report's demand curve per hour from 06:00: the prediction and the day's smoothed requests,
// or the recorded snapshots.
std::array<double, 1440> BuildReportCurve(const ProductPrediction* prediction,
                                          const std::vector<ProductionEventRow>& events,
                                          int product, bool snapshots);

enum class ReportPeriodBit { kDay = 1, kNight = 2 };

inline constexpr int kReportSeries = 9;

struct ProductionReport {
  // Minute m stands for the clock time (m + 360) mod 1440.
  std::array<std::array<double, 1440>, kReportSeries> minutes{};
  struct Point {
    int minute = 0;
    std::string label;
    bool tick = false;
  };
  // The minutes to show: from the first to the last at which any curve is not 0, in the period.
  std::vector<Point> points;
  // The stock curve holds the stock between events; from this minute, the last event's, it holds
  // nothing.
  int stock_end = 0;
  double wait = 0;  // Units x hours.
  int waste = 0;
  int requests = 0;
  int waste_sold = 0;
};

// `period` holds ReportPeriodBit; `records` is the day's.
ProductionReport ComputeProductionReport(const DailyRecords& records, int product, int period,
                                         int view);
