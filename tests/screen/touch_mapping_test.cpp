/*
 * Checks that touches go through the stored calibration, except while a RawTouchScope lives.
 */
#include "screen/touch_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(TouchMapping, CalibratedTouchesMapUnlessRawOnesAreAskedFor) {
  EXPECT_EQ(MapTouchPoint({30, 40}), (PixelPoint{30, 40}));
  // With the axes swapped, x is 40 * 1000 / 500 + 5 = 85 and y is 30 * 250 / 500 - 2 = 13.
  SetTouchMapping(
      {.swapped = true, .x_slope = 1000, .x_offset = 5, .y_slope = 250, .y_offset = -2});
  EXPECT_EQ(MapTouchPoint({30, 40}), (PixelPoint{85, 13}));
  {
    RawTouchScope calibrating;
    EXPECT_EQ(MapTouchPoint({30, 40}), (PixelPoint{30, 40}));
  }
  EXPECT_EQ(MapTouchPoint({30, 40}), (PixelPoint{85, 13}));
  // The mapping outlasts the test, so it is set back.
  SetTouchMapping({});
}

}  // namespace
