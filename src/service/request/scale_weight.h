#pragma once

// The scale's weight as an order quantity: the net weight, or the number of pieces when the
// product has a unit weight. One state for the program, which the scale driver feeds.

#include <functional>

struct ScaleWeightState {
  bool weight_present = false;  // The last weight was above 0.000001.
  double weight = 0;
  double unit_weight = 0;  // 0 sells by weight.
  double tare = 0;         // 0 is none.
  // Set while a screen shows the scale's quantity in a field.
  std::function<void(double quantity)> show_quantity;
};

ScaleWeightState& ScaleState();

// Takes a new weight. While a weight is on the scale, or was until now, the screen is shown the
// quantity, and 1 when that is zero: an empty scale puts its field back to its default.
void SetScaleWeightQuantity(double weight);

// The scale drivers running on this terminal: each adds 1 as it starts and takes 1 as it stops.
inline int ScaleDriverCount = 0;

struct ScaleReading {
  double weight = 0;
  bool present = false;  // Above 0.000001.
};
// The last weight that a scale read.
ScaleReading LastScaleWeight();
