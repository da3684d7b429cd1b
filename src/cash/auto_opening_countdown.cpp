// The countdown before the automatic opening of cashiers and sessions at start.

#include <algorithm>

#include "cash/cashier_lists.h"
#include "cash/cashier_startup.h"
#include "core/clock.h"
#include "screen/help.h"
#include "screen/widgets.h"

namespace {
constexpr int kCountdownSeconds = 30;
constexpr int kAutomaticHelp = 5050;
// The window comes back twice a second to show the seconds left.
constexpr Ticks kRefreshTicks = 50;
}  // namespace

// Returns true on OK or when the time runs out, and false only on Cancel, so an unattended
// terminal goes ahead with the opening.
bool AutoOpeningCountdown(const std::string& heading, const std::vector<std::string>& names) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3 };
  Window window({0, 0, 34, 32}, "Automatic Openning");
  window.Centre();
  Texto title(window, {1, 1}, heading, {.font = FontSize::kNormal});
  Lista list(window, {1, 4, 32, 14}, "", kListPressed);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Codes start at 1, one above the index.
    list.AddItem(names[i], static_cast<CommandCode>(i + 1));
  }
  TextBox seconds(window, {1, 19, 10}, "", {.format = FieldFormat::kInteger, .editable = false});
  Texto unit(window, {12, 20}, "seconds.", {.font = FontSize::kNormal});
  Texto confirm(window, {1, 23}, "may confirm to open");
  StandardButtons buttons(window, {1, 26}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  Ticks start = TickClock();
  for (;;) {
    // Worked out from the clock and not by counting passes, so slow or early returns from Run do
    // not stretch the count. The division drops part seconds: after 2.5 seconds, 28 are left.
    const int left = kCountdownSeconds - static_cast<int>((TickClock() - start) / kTicksPerSecond);
    if (left <= 0) return true;
    seconds.SetInt(std::max(left, 0));
    switch (window.Run({.timeout = kRefreshTicks})) {
      case kOk: return true;
      case kCancel: return false;
      case kHelp:
        ShowHelp(kAutomaticHelp);
        // The count starts again at 30 once help is closed, or the time spent reading could
        // trigger the opening.
        start = TickClock();
        break;
      default: break;
    }
  }
}
