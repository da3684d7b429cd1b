#pragma once

// The field of a screen into which the scale writes its readings while the screen runs; the field
// of the screen below takes them back when it goes.

#include <cmath>

#include "screen/widgets/text_box.h"
#include "service/request/scale_weight.h"

class ScaleLink {
 public:
  // With a unit weight the field counts pieces; the tare comes off every reading. No field: the
  // scale writes into none.
  ScaleLink(TextBox* field, double unit_weight, double tare) : saved_(ScaleState()) {
    ScaleWeightState& state = ScaleState();
    state.show_quantity = nullptr;
    if (field != nullptr) {
      state.show_quantity = [field](double shown) {
        if (std::abs(field->GetNumber() - shown) > kSameWeight) field->SetNumber(shown);
      };
    }
    state.unit_weight = unit_weight;
    state.tare = tare;
  }
  ~ScaleLink() {
    ScaleWeightState& state = ScaleState();
    state.show_quantity = saved_.show_quantity;
    state.unit_weight = saved_.unit_weight;
    state.tare = saved_.tare;
  }
  ScaleLink(const ScaleLink&) = delete;
  ScaleLink& operator=(const ScaleLink&) = delete;

 private:
  // What the scale reads apart.
  static constexpr double kSameWeight = 0.000001;
  ScaleWeightState saved_;
};
