#pragma once

// How the host window's touches map to screen pixels: a touch panel reports its own coordinates,
// which calibration relates to the screen by a slope and an offset on each axis.

#include "screen/geometry.h"

struct TouchMapping {
  bool swapped = false;  // The panel's x and y are exchanged first.
  int x_slope = 500;     // Pixels per raw unit, times 500.
  int x_offset = 0;
  int y_slope = 500;
  int y_offset = 0;

  bool operator==(const TouchMapping&) const = default;
};

void SetTouchMapping(const TouchMapping& mapping);
PixelPoint MapTouchPoint(PixelPoint raw);

// While it lives, touches arrive as the panel reports them, for calibration.
class RawTouchScope {
 public:
  RawTouchScope();
  RawTouchScope(const RawTouchScope&) = delete;
  RawTouchScope& operator=(const RawTouchScope&) = delete;
  ~RawTouchScope();

 private:
  TouchMapping kept_;
};
