#pragma once

// How much of each planned product the customers will still ask for today, per minute of the day,
// from the documents of earlier business days: averaged, smoothed over about 18 minutes either
// side, with its spread, scaled, and less what was already requested. Predictions live for one
// computation, between BuildPredictions and FreePredictions.

#include <array>

#include "core/dates.h"

using MinuteSeries = std::array<double, 1440>;

struct ProductPrediction {
  int product = 0;
  bool computed = false;
  MinuteSeries history{};  // Average demand of the sampled days.
  MinuteSeries mean{};     // Still to come today.
  MinuteSeries deviation{};
  MinuteSeries day_prediction{};  // Of the whole day, before today's requests are taken off.
};

// `days` above 25201 takes that one day as history; otherwise the four same weekdays before the
// planning date.
void BuildPredictions(int days, double multiplier, int view);
const ProductPrediction* FindPrediction(int product);
void FreePredictions();

// Adds the product's demand of that business day, per minute, into `series`: its own sales and
// those of products made of it. False, with `series` untouched, when the day has no document
// lines.
bool DayHistogram(DayNumber day, MinuteSeries& series, int product);
// Adds the smoothed `in` into `out`.
void SmoothDemand(const MinuteSeries& in, MinuteSeries& out);

// The settings ProdPlanVarSpread (minutes, 30 when 0 or missing) and ProdPlanVarMul (2.0).
int DeviationSpread();
double DeviationFactor();
