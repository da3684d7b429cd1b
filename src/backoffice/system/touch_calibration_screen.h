#pragma once

// The calibration of the touch screen: three targets pressed in turn.

// Updates this terminal's row in the working copy of the terminal table that the caller edits;
// Escape leaves it as it was.
void TouchCalibrationScreen();

// From any window with Ctrl+Alt+Shift+C: the calibration, stored at once unless a screen that
// already edits the terminal table will store it with its own OK.
void RunTouchCalibration();
