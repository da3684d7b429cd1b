/*
 * Runs the window in short timed turns and works out the seconds left from the clock on each turn,
 * so a slow turn does not lengthen the count.
 */
#include "cash/countdown_screen.h"

#include <algorithm>

#include "core/clock.h"
#include "screen/help.h"
#include "screen/widgets.h"

namespace {
constexpr int kAutomaticHelp = 5050;
// The window comes back twice a second to show the seconds left.
constexpr Ticks kRefreshTicks = 50;
}  // namespace

bool RunCountdown(Window& window, TextBox& seconds, int total_seconds) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3 };
  Ticks start = TickClock();
  for (;;) {
    // Whole seconds only: with 10 in total and 2.5 gone, 8 are left.
    const int left = total_seconds - static_cast<int>((TickClock() - start) / kTicksPerSecond);
    if (left <= 0) return true;
    seconds.SetInt(std::max(left, 0));
    switch (window.Run({.timeout = kRefreshTicks})) {
      case kOk: return true;
      case kCancel: return false;
      case kHelp:
        ShowHelp(kAutomaticHelp);
        start = TickClock();
        break;
      default: break;
    }
  }
}
