#pragma once

// The calibration of the touch screen, from any window with Ctrl+Alt+Shift+C.
void RunTouchCalibration();
