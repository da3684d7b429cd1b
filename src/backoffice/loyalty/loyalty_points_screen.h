#pragma once

// The "Points" window: the loyalty scheme's values, rounding and printer.
void LoyaltyPointsConfigScreen();
