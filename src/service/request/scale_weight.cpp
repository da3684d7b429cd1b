/*
 * Turns a weight fed to it into an order quantity and hands that to the callback held in the one
 * shared state, which LastScaleWeight also reads.
 */
#include "service/request/scale_weight.h"

#include <algorithm>
#include <cmath>

#include "core/money.h"

namespace {

constexpr double kNoWeight = 0.000001;
constexpr double kMostPieces = 999;

}  // namespace

ScaleWeightState& ScaleState() {
  static ScaleWeightState state;
  return state;
}

void SetScaleWeightQuantity(double weight) {
  ScaleWeightState& state = ScaleState();
  const bool was_present = state.weight_present;
  state.weight = weight;
  state.weight_present = weight > kNoWeight;

  double quantity = weight;
  if (state.tare != 0) {
    quantity = weight - state.tare;
    if (quantity < kNoWeight) quantity = 0;
  }
  // A weight of 0.7 with a tare of 0.2 and a unit weight of 0.05 gives 10 pieces.
  if (state.unit_weight != 0) {
    quantity = std::min(RoundToWhole(quantity / state.unit_weight), kMostPieces);
  }
  if ((!state.weight_present && !was_present) || !state.show_quantity) return;
  state.show_quantity(quantity != 0 ? quantity : 1);
}

ScaleReading LastScaleWeight() { return {ScaleState().weight, ScaleState().weight_present}; }
