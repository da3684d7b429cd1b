/*
 * Estimates, per minute of the day, what customers will still request of the planned products.
 * BuildPredictions empties the shared map and has PredictProduct fill one entry per product: day
 * histograms are averaged, smoothed, given a deviation, scaled, and lowered by the requests
 * already recorded. DayHistogram and SmoothDemand both add into their output, so callers that want
 * a plain result must pass zeroed series. Pointers from FindPrediction lead into the map and end
 * with the next BuildPredictions or FreePredictions.
 */
#include "cash/planning/consumption_prediction.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>

#include "cash/daily_records_cache.h"
#include "cash/planning/planning_model.h"
#include "cash/planning/planning_task.h"
#include "core/settings.h"
#include "printing/production_planning.h"
#include "service/lines/line_data.h"
#include "tabledb/dictionary/planning.h"
#include "tabledb/row_codec.h"

namespace {

constexpr int kKernelSize = 109;
constexpr int kKernelMiddle = 54;
constexpr DayNumber kFirstSingleDay = 25202;

std::map<int, ProductPrediction> predictions;

// Wraps a minute into 0..1439 on either side of midnight: -30 gives 1410 and 1450 gives 10. The
// second modulo is needed because % keeps the sign of a negative operand.
int Minute(int minute) { return ((minute % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay; }

// A Gaussian of 0.3 hours cut at 54 minutes either side, summing to 1.
std::array<double, kKernelSize> BuildKernel() {
  std::array<double, kKernelSize> kernel{};
  double sum = 0;
  for (int j = 0; j < kKernelSize; ++j) {
    const double x = (j - kKernelMiddle) / 60.0;
    kernel[j] = std::exp(-x * x / (2 * 0.3 * 0.3)) / (0.3 * std::sqrt(2 * std::numbers::pi)) / 60;
    sum += kernel[j];
  }
  // The cut tails leave the sum a little off 1; dividing by it keeps the smoothing from changing
  // total demand.
  if (sum != 0) {
    for (double& value : kernel) value /= sum;
  }
  return kernel;
}

const std::array<double, kKernelSize>& Kernel() {
  static const std::array<double, kKernelSize> kernel = BuildKernel();
  return kernel;
}

bool ReadOperationTime(const std::string& text, int& minute) {
  int hour = 0;
  int minutes = 0;
  if (std::sscanf(text.c_str(), "%d:%d", &hour, &minutes) != 2) return false;
  if (hour < 0 || hour > 23 || minutes < 0 || minutes > 59) return false;
  minute = (hour * 60 + minutes) % kMinutesPerDay;
  return true;
}

void PredictProduct(ProductPrediction& entry, int days, double multiplier, int view) {
  entry.computed = true;
  const int product = entry.product;
  std::vector<DayNumber> samples;
  if (days >= kFirstSingleDay) {
    samples.push_back(days);
  } else {
    for (int weeks = 1; weeks <= 4; ++weeks) samples.push_back(PlanningDate() - 7 * weeks);
  }
  int sampled = 0;
  std::vector<DayNumber> with_data;
  for (const DayNumber day : samples) {
    // A day without document lines stays out of the divisor, so it does not pull the average down;
    // a day with lines but none of this product counts as zero demand.
    if (DayHistogram(day, entry.history, product)) {
      ++sampled;
      with_data.push_back(day);
    }
  }
  if (sampled == 0) return;
  for (double& value : entry.history) value /= sampled;
  SmoothDemand(entry.history, entry.mean);
  // One sample has no spread of its own, so half the mean stands in for the deviation.
  if (sampled == 1) {
    for (int k = 0; k < kMinutesPerDay; ++k) entry.deviation[k] = entry.mean[k] * 0.5;
  } else {
    for (const DayNumber day : with_data) {
      MinuteSeries one{};
      MinuteSeries smoothed{};
      if (!DayHistogram(day, one, product)) continue;
      SmoothDemand(one, smoothed);
      for (int k = 0; k < kMinutesPerDay; ++k) {
        const double difference = smoothed[k] - entry.mean[k];
        entry.deviation[k] += difference * difference;
      }
    }
    for (double& value : entry.deviation) value = std::sqrt(value / sampled);
  }
  // Scaled only after the deviation was taken, so the multiplier does not widen the deviation.
  for (double& value : entry.mean) value *= multiplier;

  const int spread = DeviationSpread();
  // A separate array, because each minute averages its neighbours' values from before this step: a
  // spread of 30 takes 61 minutes, wrapping at midnight.
  MinuteSeries averaged{};
  for (int k = 0; k < kMinutesPerDay; ++k) {
    double sum = 0;
    for (int j = k - spread; j <= k + spread; ++j) sum += entry.deviation[Minute(j)];
    averaged[k] = sum / (2 * spread + 1) * DeviationFactor();
  }
  entry.deviation = averaged;

  MinuteSeries requested{};
  const Seconds now = PlanningNow();
  for (const ProductionEventRow& event : prodevents) {
    if (event.theoretical != (view == kTheoreticalView) || event.stamp > now ||
        event.product != product || event.ev_type != ProductionEventType::kRequest) {
      continue;
    }
    requested[(event.stamp % kSecondsPerDay) / kSecondsPerMinute] += event.quantity;
  }
  MinuteSeries smoothed_requests{};
  SmoothDemand(requested, smoothed_requests);
  entry.day_prediction = entry.mean;
  // Requests can exceed the forecast, so what remains stops at zero.
  for (int k = 0; k < kMinutesPerDay; ++k) {
    entry.mean[k] = std::max(entry.mean[k] - smoothed_requests[k], 0.0);
  }
}

}  // namespace

int DeviationSpread() {
  const int spread =
      ProgramSettings.Exists("ProdPlanVarSpread") ? ProgramSettings.GetInt("ProdPlanVarSpread") : 0;
  return spread == 0 ? 30 : std::abs(spread);
}

double DeviationFactor() {
  const double factor =
      ProgramSettings.Exists("ProdPlanVarMul") ? ProgramSettings.GetDouble("ProdPlanVarMul") : 0;
  return factor == 0 ? 2.0 : factor;
}

bool DayHistogram(DayNumber day, MinuteSeries& series, int product) {
  const tabela* lines = DailyRecordsForDate(day).fdocdetail();
  if (lines == nullptr || lines->empty()) return false;
  // Sales of products made from this one count by their chain quantity: two sold with a quantity
  // of 3 add 6. Only direct users are found, not the products made of those in turn.
  std::map<int, double> factors{{product, 1.0}};
  for (const ProductChainRow& chain : prodchain) {
    if (chain.require == product && chain.product != product)
      factors[chain.product] = chain.quantity;
  }
  for (int index = 0; index < lines->size(); ++index) {
    const DetailRow line = FromRecord<DetailRow>(lines->GetRowAt(index));
    const int kind = line.operation_type & kOperationKindMask;
    if (kind != 1 && kind != 4) continue;
    const auto factor = factors.find(line.product_code);
    if (factor == factors.end()) continue;
    int minute = 0;
    if (!ReadOperationTime(line.operation_time, minute)) continue;
    if (std::abs(line.base_price) < 1e-12 && std::abs(line.tax) < 1e-12) continue;
    const double value = factor->second * line.qnt;
    if (value > 0.000001) series[minute] += value;
  }
  return true;
}

void SmoothDemand(const MinuteSeries& in, MinuteSeries& out) {
  for (int i = 0; i < kMinutesPerDay; ++i) {
    if (std::abs(in[i]) <= 0.000001) continue;
    const std::array<double, kKernelSize>& kernel = Kernel();
    // Demand at minute 1430 spreads over 1376 to 1484, and the part past midnight lands on minutes
    // 0 to 44.
    for (int j = 0; j < kKernelSize; ++j) out[Minute(i + j - kKernelMiddle)] += kernel[j] * in[i];
  }
}

void BuildPredictions(int days, double multiplier, int view) {
  predictions.clear();
  for (const int product : PlannedProducts()) {
    if (prodproduct.RowOrEmpty(product).deleted || !HasCustomerDemand(product)) continue;
    // The entry stays, with all series at zero, even when no sampled day has lines.
    ProductPrediction& entry = predictions[product];
    entry.product = product;
    PredictProduct(entry, days, multiplier, view);
  }
}

const ProductPrediction* FindPrediction(int product) {
  const auto found = predictions.find(product);
  return found == predictions.end() ? nullptr : &found->second;
}

void FreePredictions() { predictions.clear(); }
