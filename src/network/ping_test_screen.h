#pragma once

// "Ping Test": measures the link to one terminal, with a block of 1 MiB or with a stream of round
// trips. Opened from any window by the maintenance key Ctrl+Alt+Shift+T.

#include "screen/keys.h"

inline constexpr KeyCode kPingTestKey = key::kCtrl + key::kAlt + key::kShift + 20;

void PingTestWindow();
