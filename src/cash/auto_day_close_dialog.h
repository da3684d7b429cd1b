#pragma once

// The countdown of the unattended day close, in "Automatic Closing Day".

// Tells the other terminals, and counts down from `seconds_left`: true when the day is to close
// (OK or the end of the count), false when it was cancelled.
bool ShowCloseCountdown(int seconds_left);
