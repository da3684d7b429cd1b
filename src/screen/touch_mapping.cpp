/*
 * Holds the one mapping that all touches go through; RawTouchScope swaps in the default one, which
 * changes nothing, and later restores the former.
 */
#include "screen/touch_mapping.h"

#include <utility>

namespace {

TouchMapping current;

}  // namespace

void SetTouchMapping(const TouchMapping& mapping) { current = mapping; }

// Multiplying before dividing keeps small values: raw 3 at slope 250 gives 1, not 0.
PixelPoint MapTouchPoint(PixelPoint raw) {
  if (current.swapped) std::swap(raw.x, raw.y);
  return {raw.x * current.x_slope / 500 + current.x_offset,
          raw.y * current.y_slope / 500 + current.y_offset};
}

RawTouchScope::RawTouchScope() : kept_(std::exchange(current, TouchMapping{})) {}

RawTouchScope::~RawTouchScope() { current = kept_; }
