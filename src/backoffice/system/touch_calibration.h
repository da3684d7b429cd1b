#pragma once

// The rules of touch calibration: three targets on the screen, and from the panel's readings at
// them whether its axes are swapped and a slope and offset for each axis.

#include <array>

#include "screen/geometry.h"

struct TerminalRow;

using CalibrationPoints = std::array<PixelPoint, 3>;

// Top left, top right and bottom right, in pixels of the current screen mode.
CalibrationPoints TouchCalibrationTargets();

// Stores into the row what the readings at the targets say. An axis whose readings do not differ
// keeps its values; one whose slope would not fit gets the identity.
void ApplyTouchCalibration(TerminalRow& row, CalibrationPoints raw,
                           const CalibrationPoints& targets);
