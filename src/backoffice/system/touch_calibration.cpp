/*
 * Turns three touch readings into a slope and an offset for each screen axis. The targets lie at
 * three corners of a rectangle, so the first two differ only in x and the last two only in y.
 * ApplyTouchCalibration relies on that order: it compares the moves to tell whether the axes are
 * swapped, exchanges the coordinates if so, and then fits each axis on its own.
 */
#include "backoffice/system/touch_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "screen/display.h"
#include "screen/window_stack.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kIdentitySlope = 500;
// Both slope and offset have to stay below this in magnitude; if either reaches it, the pair is
// replaced by the identity, as one half of a rejected line is of no use alone.
constexpr int kLargestFitting = 10000;

struct Axis {
  int slope;
  int offset;
};

// a and b of target = raw * a + b through two readings, as stored: times 500 and in pixels.
std::optional<Axis> FitAxis(int raw_from, int raw_to, int target_from, int target_to,
                            int offset_target, int offset_raw) {
  const double distance = raw_to - raw_from;
  if (std::abs(distance) <= 0.000001) return std::nullopt;
  const double a = (target_to - target_from) / distance;
  // The line is pinned at one known pair. Raw 100 to 900 for targets 60 to 460 gives a = 0.5, and
  // pinned at 460 and 900 b = 10, stored as 250 and 10.
  const double b = offset_target - offset_raw * a;
  const int slope = static_cast<int>(std::trunc(a * kIdentitySlope));
  const int offset = static_cast<int>(std::trunc(b));
  if (std::abs(slope) >= kLargestFitting || std::abs(offset) >= kLargestFitting) {
    return Axis{kIdentitySlope, 0};
  }
  return Axis{slope, offset};
}

// The five characters of the field.
int ClampToField(int value) { return std::clamp(value, -9999, 99999); }

}  // namespace

CalibrationPoints TouchCalibrationTargets() {
  const int width = GridColumns() * ScreenCellWidth();
  const int height = GridRows() * ScreenCellHeight();
  const int columns = GridColumns();
  const int rows = GridRows();
  const CellRect work = WorkArea();
  // Cells become pixels with the multiplication first, so that integer division does not lose the
  // fraction early: column 74 of 80 on 640 pixels is 74 * 640 / 80 = 592.
  const int right = (work.width - 6) * width / columns;
  return {{
      {width * 6 / columns, height * 8 / rows},
      {right, height * 8 / rows},
      {right, (work.height - 6) * height / rows},
  }};
}

void ApplyTouchCalibration(TerminalRow& row, CalibrationPoints raw,
                           const CalibrationPoints& targets) {
  // A panel turned by a quarter reports the horizontal move between the first two as y.
  const bool swapped = std::abs(raw[1].x - raw[0].x) < std::abs(raw[2].x - raw[1].x);
  // Raw x readings of 100, 110 and 800 move by 10 and then by 690, so the axes are swapped and 2
  // is stored. Equal moves count as not swapped.
  row.mpos_clbm = swapped ? 2 : 1;
  if (swapped) {
    for (PixelPoint& point : raw) std::swap(point.x, point.y);
  }

  // Both right-hand targets have the same x, so their two readings are averaged to even out an
  // inexact press. The readings must already be swapped back here.
  const int middle_x = (raw[1].x + raw[2].x) / 2;
  if (const auto axis =
          FitAxis(raw[0].x, middle_x, targets[0].x, targets[1].x, targets[1].x, middle_x)) {
    row.mpos_scxa = axis->slope;
    row.mpos_scxb = axis->offset;
  }
  const int middle_y = (raw[0].y + raw[1].y) / 2;
  if (const auto axis =
          FitAxis(middle_y, raw[2].y, targets[0].y, targets[2].y, targets[0].y, middle_y)) {
    row.mpos_scya = axis->slope;
    row.mpos_scyb = axis->offset;
  }
  // Fitted values are within 9999 already, so this changes only values kept from the row because
  // their axis had no fit.
  row.mpos_scxa = ClampToField(row.mpos_scxa);
  row.mpos_scxb = ClampToField(row.mpos_scxb);
  row.mpos_scya = ClampToField(row.mpos_scya);
  row.mpos_scyb = ClampToField(row.mpos_scyb);
}
