/*
 * Replays a day's planning events for one product in time order and turns them into minute curves,
 * totals and the chart's points. ComputeProductionReport() selects and restamps the events and
 * passes them to ConsumeFromBatches(), which follows what was used of each batch; beside that it
 * keeps a running backlog for the stock curve and the waiting time. BuildReportCurve() supplies
 * the demand curves. Two minute scales are in use: EventsPerMinute() fills clock minutes from
 * 00:00, while the report counts from 06:00.
 */
#include "cash/planning/production_report.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cash/daily_records.h"
#include "cash/planning/consumption_prediction.h"
#include "cash/planning/planning_model.h"
#include "core/format.h"
#include "tabledb/row_codec.h"

namespace {

constexpr int kDayStartMinute = 360;

// The report's minute of a time: minutes since 06:00.
int ReportMinute(Seconds stamp) {
  const int minute = static_cast<int>((stamp % kSecondsPerDay) / kSecondsPerMinute);
  // 05:59 gives 359 - 360 + 1440 = 1439, the last minute, and 06:00 gives 0.
  return (minute - kDayStartMinute + kMinutesPerDay) % kMinutesPerDay;
}

// Hours of the report day, from 6 to 30.
double ReportHour(Seconds stamp) {
  const double hour = static_cast<double>(stamp % kSecondsPerDay) / 3600;
  return hour < 6 ? hour + 24 : hour;
}

// Turns a ReportHour() into the report's minute: 02:30 is hour 26.5 and gives 1590 - 360 = 1230.
// The clamp takes a starting hour of 0 to minute 0.
int MinuteOfHour(double hour) {
  return std::clamp(static_cast<int>(std::floor(hour * 60)) - kDayStartMinute, 0,
                    kMinutesPerDay - 1);
}

// Orders and requests cancelled take stock away from the backlog; the rest adds to it.
int SignedQuantity(const ProductionEventRow& event) {
  return event.ev_type == ProductionEventType::kProductionOrder ||
                 event.ev_type == ProductionEventType::kRequestCancellation
             ? -event.quantity
             : event.quantity;
}

// A range test, so it depends on the order of the enum's values.
bool MovesStock(ProductionEventType type) {
  return type >= ProductionEventType::kRequest && type <= ProductionEventType::kOrderCancellation;
}

}  // namespace

void EventsPerMinute(const std::vector<ProductionEventRow>& events, MinuteSeries& series,
                     int product, bool snapshots) {
  if (!snapshots) {
    for (const ProductionEventRow& event : events) {
      if (event.product == product && event.ev_type == ProductionEventType::kRequest) {
        series[(event.stamp % kSecondsPerDay) / kSecondsPerMinute] += event.quantity;
      }
    }
    return;
  }
  std::vector<ProductionEventRow> taken;
  for (const ProductionEventRow& event : events) {
    if (event.product == product && event.ev_type == ProductionEventType::kDemandSnapshot) {
      taken.push_back(event);
    }
  }
  std::ranges::stable_sort(taken, {}, &ProductionEventRow::stamp);
  // From 06:00 on, each snapshot holds until the next; after the last there is none.
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const int from = ReportMinute(taken[i].stamp);
    const int to = i + 1 < taken.size() ? ReportMinute(taken[i + 1].stamp) : from + 1;
    // Snapshots hold hundredths: 250 at 08:00 with the next at 08:30 fills report minutes 120 to
    // 149 with 2.5. Of two in the same minute, the later overwrites the earlier.
    for (int m = from; m < std::max(to, from + 1) && m < kMinutesPerDay; ++m) {
      series[(m + kDayStartMinute) % kMinutesPerDay] = taken[i].quantity * 0.01;
    }
  }
}

std::array<double, 1440> BuildReportCurve(const ProductPrediction* prediction,
                                          const std::vector<ProductionEventRow>& events,
                                          int product, bool snapshots) {
  MinuteSeries per_minute{};
  EventsPerMinute(events, per_minute, product, snapshots);
  MinuteSeries curve{};
  if (snapshots) {
    curve = per_minute;
  } else if (prediction != nullptr) {
    MinuteSeries smoothed{};
    SmoothDemand(per_minute, smoothed);
    // Both parts are per minute; the 60 brings their sum to the hourly scale that the snapshots
    // already have.
    for (int k = 0; k < kMinutesPerDay; ++k) curve[k] = (prediction->mean[k] + smoothed[k]) * 60;
  }
  std::array<double, 1440> report{};
  for (int m = 0; m < kMinutesPerDay; ++m)
    report[m] = curve[(m + kDayStartMinute) % kMinutesPerDay];
  return report;
}

int ConsumeFromBatches(const ProductionEventRow& event, std::vector<ReportBatch>& batches,
                       int shelf_life, int& pending) {
  switch (event.ev_type) {
    case ProductionEventType::kProductionOrder: {
      // Units still owed go to the new batch first: with 3 pending, an order of 10 starts with 3
      // used.
      const int used = std::min(pending, event.quantity);
      pending -= used;
      batches.push_back({.used = used, .order = event});
      return 0;
    }
    case ProductionEventType::kRequest:
    case ProductionEventType::kWaste:
    case ProductionEventType::kOrderCancellation: {
      // A negative `pending` is credit from cancellations that found no batch to give back to; it
      // lowers what this event takes.
      int left = event.quantity + pending;
      int sold = 0;
      for (ReportBatch& batch : batches) {
        if (left <= 0) break;
        if (batch.order.product != event.product) continue;
        const int taken = std::min(left, batch.order.quantity - batch.used);
        batch.used += taken;
        // Only requests count as sold, and a batch at exactly its expiry is not yet expired: ready
        // at 36000 with a shelf life of 600, it counts as expired from 36601.
        if (event.ev_type == ProductionEventType::kRequest &&
            batch.order.stamp + shelf_life < event.stamp) {
          batch.sold_expired += taken;
          sold += taken;
        }
        left -= taken;
      }
      pending = left;
      return sold;
    }
    case ProductionEventType::kRequestCancellation: {
      // A cancellation first clears what is still owed: with 5 pending, cancelling 3 leaves 2
      // pending and touches no batch.
      int left = event.quantity - pending;
      if (left <= 0) {
        pending -= event.quantity;
        return 0;
      }
      int sold = 0;
      // Newest batch first, the reverse of the taking, and expired sales are undone first. A batch
      // with 5 used, 2 of them sold expired, that gets 3 back keeps 2 used and 0 expired, and the
      // result is -2.
      for (auto batch = batches.rbegin(); batch != batches.rend() && left > 0; ++batch) {
        if (batch->order.product != event.product) continue;
        const int given = std::min(left, batch->used);
        batch->used -= given;
        const int unsold = std::min(given, batch->sold_expired);
        batch->sold_expired -= unsold;
        sold -= unsold;
        left -= given;
      }
      pending = -left;
      return sold;
    }
    default: return 0;
  }
}

ProductionReport ComputeProductionReport(const DailyRecords& records, int product, int period,
                                         int view) {
  ProductionReport report;
  const int shelf_life = prodproduct.RowOrEmpty(product).expire;
  const int production_time = GetProductionTime(product);
  std::vector<ProductionEventRow> events;
  std::vector<ProductionEventRow> snapshots;
  std::vector<ProductionEventRow> requests_of_view;
  if (const tabela* table = records.FindTable("files.data.prodevents")) {
    for (int index = 0; index < table->size(); ++index) {
      const ProductionEventRow event = FromRecord<ProductionEventRow>(table->GetRowAt(index));
      // Real snapshots are collected before the filter by view, so the theoretical view has them
      // too.
      if (event.ev_type == ProductionEventType::kDemandSnapshot && !event.theoretical &&
          event.product == product) {
        snapshots.push_back(event);
      }
      if (event.theoretical != (view == kTheoreticalView)) continue;
      if (event.product == product) {
        ProductionEventRow copy = event;
        if (copy.ev_type == ProductionEventType::kProductionOrder ||
            copy.ev_type == ProductionEventType::kOrderCancellation) {
          // From here on the order carries the time at which it is ready, since that is when its
          // stock arrives.
          copy.stamp += production_time;
        }
        if (copy.ev_type == ProductionEventType::kRequest) requests_of_view.push_back(copy);
        events.push_back(copy);
      } else if (event.ev_type == ProductionEventType::kProductionOrder ||
                 event.ev_type == ProductionEventType::kOrderCancellation) {
        // An order of another product that uses this one becomes a request at the order's own
        // stamp: 5 ordered with a chain quantity of 2 asks for 10. Such requests count in the
        // totals but are not added to `requests_of_view`, which feeds the demand curve.
        if (const auto chain = prodchain.FindByKey(event.product, product)) {
          ProductionEventRow part = event;
          part.ev_type = event.ev_type == ProductionEventType::kProductionOrder
                             ? ProductionEventType::kRequest
                             : ProductionEventType::kRequestCancellation;
          part.product = product;
          // Multiplied in 64 bits and capped, so that a large result cannot overflow the int.
          part.quantity = static_cast<int>(std::min<std::int64_t>(
              std::int64_t{event.quantity} * chain->quantity, std::numeric_limits<int>::max()));
          events.push_back(part);
        }
      }
    }
  }
  // The shifted stamps break the table's order; events with equal stamps keep it.
  std::ranges::stable_sort(events, {}, &ProductionEventRow::stamp);

  auto& series = report.minutes;
  std::vector<ReportBatch> batches;
  // Positive while units are owed, negative while there is stock: an order of 10 and then a
  // request of 4 give -10 and -6, which the stock curve shows as 10 and 6.
  int backlog = 0;
  int pending = 0;
  double previous_hour = 0;
  for (const ProductionEventRow& event : events) {
    if (event.ev_type == ProductionEventType::kDemandSnapshot) continue;
    const double hour = ReportHour(event.stamp);
    // Uses the backlog as it stood before this event: 3 units owed for half an hour add 1.5.
    if (backlog > 0) report.wait += (hour - previous_hour) * backlog;
    const int minute = ReportMinute(event.stamp);
    const int sold = ConsumeFromBatches(event, batches, shelf_life, pending);
    report.waste_sold += sold;
    series[1][minute] += sold;
    switch (event.ev_type) {
      case ProductionEventType::kRequest: report.requests += event.quantity; break;
      case ProductionEventType::kWaste: report.waste += event.quantity; break;
      case ProductionEventType::kRequestCancellation: report.requests -= event.quantity; break;
      default: break;
    }
    const int type = static_cast<int>(event.ev_type);
    if (type >= 1 && type <= 7) {
      const bool started = event.ev_type == ProductionEventType::kProductionOrder ||
                           event.ev_type == ProductionEventType::kOrderCancellation;
      // The bar stands where the order was started, although its stock counts only when ready. The
      // turned sign makes orders positive and requests negative.
      const int at = started ? ReportMinute(event.stamp - production_time) : minute;
      series[type + 1][at] -= SignedQuantity(event);
    }
    // Fills the minutes since the previous event with the stock held during them, so it has to
    // come before `backlog` changes.
    for (int m = MinuteOfHour(previous_hour); m < MinuteOfHour(hour); ++m) series[0][m] = -backlog;
    previous_hour = hour;
    // Recommendations and other requests move no stock.
    if (MovesStock(event.ev_type)) backlog += SignedQuantity(event);
  }
  report.stock_end = MinuteOfHour(previous_hour);

  BuildPredictions(records.day(), 1.0, kRealView);
  if (const ProductPrediction* prediction = FindPrediction(product)) {
    series[7] = BuildReportCurve(prediction, requests_of_view, product, false);
    series[8] = BuildReportCurve(prediction, snapshots, product, true);
  }
  FreePredictions();

  // When every curve is 0 throughout, `first` stays -1 and no point is added.
  int first = -1;
  int last = -1;
  for (int m = 0; m < kMinutesPerDay; ++m) {
    const bool any = std::ranges::any_of(series, [m](const auto& curve) { return curve[m] != 0; });
    if (!any) continue;
    if (first < 0) first = m;
    last = m;
  }
  const bool whole_day = (period & 3) == 3;
  for (int m = first; first >= 0 && m <= last; ++m) {
    // Minute 720 is 18:00 and still belongs to the day half; the night half starts at 18:01.
    const bool allowed = m <= 720 ? (period & static_cast<int>(ReportPeriodBit::kDay)) != 0
                                  : (period & static_cast<int>(ReportPeriodBit::kNight)) != 0;
    if (!allowed) continue;
    const int clock = (m + kDayStartMinute) % kMinutesPerDay;
    report.points.push_back({.minute = m,
                             .label = Format("%02d:%02d", clock / 60, clock % 60),
                             .tick = m % (whole_day ? 30 : 15) == 0});
  }
  return report;
}
