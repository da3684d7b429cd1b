#include "service/request/scale_weight.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleWeight, TheFieldFollowsTheNetWeightOrThePiecesAndGoesBackToOne) {
  double field = 0;  // What the screen's field shows.
  ScaleWeightState& state = ScaleState();
  state.show_quantity = [&field](double shown) { field = shown; };
  const struct {
    double unit_weight;
    double tare;
    double weight;
    double shown;
  } cases[] = {
      {0.25, 0, 2.000, 8},    {0.25, 0, 0, 1},      {0.25, 0, 500, 999},
      {0, 0.050, 0.350, 0.3}, {0, 0.050, 0.020, 1}, {0, 0, 1.234, 1.234},
  };
  for (const auto& each : cases) {
    state.unit_weight = each.unit_weight;
    state.tare = each.tare;
    SetScaleWeightQuantity(each.weight);
    EXPECT_NEAR(field, each.shown, 1e-9) << each.weight;
    EXPECT_EQ(state.weight_present, each.weight > 0.000001);
  }

  // Taking the goods off puts the field back to 1; an empty scale after that leaves what the
  // operator typed.
  SetScaleWeightQuantity(0);
  EXPECT_EQ(field, 1);
  field = 3;
  SetScaleWeightQuantity(0);
  EXPECT_EQ(field, 3);

  // Without a field only the state changes.
  state.show_quantity = nullptr;
  SetScaleWeightQuantity(1.5);
  EXPECT_EQ(state.weight, 1.5);
  EXPECT_TRUE(state.weight_present);
  EXPECT_EQ(field, 3);
}

}  // namespace
