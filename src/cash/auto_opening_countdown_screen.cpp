// The countdown before the automatic opening of cashiers and sessions at start.

#include "cash/cashier_lists_screen.h"
#include "cash/cashier_startup.h"
#include "cash/countdown_screen.h"
#include "screen/widgets.h"

namespace {
constexpr int kCountdownSeconds = 30;
}  // namespace

bool AutoOpeningCountdown(const std::string& heading, const std::vector<std::string>& names) {
  // RunCountdown is not handed these codes. The day close's countdown window gives it buttons with
  // the same three values, so keep them alike.
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3 };
  Window window({0, 0, 34, 32}, "Automatic Openning");
  window.Centre();
  Texto title(window, {1, 1}, heading, {.font = FontSize::kNormal});
  Lista list(window, {1, 4, 32, 14}, "", kListPressed);
  for (std::size_t i = 0; i < names.size(); ++i) {
    list.AddItem(names[i], static_cast<CommandCode>(i + 1));
  }
  TextBox seconds(window, {1, 19, 10}, "", {.format = FieldFormat::kInteger, .editable = false});
  Texto unit(window, {12, 20}, "seconds.", {.font = FontSize::kNormal});
  Texto confirm(window, {1, 23}, "may confirm to open");
  StandardButtons buttons(window, {1, 26}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  // The names are for display only; the answer depends on the buttons and the time. The window and
  // its widgets are locals and have to outlive this call.
  return RunCountdown(window, seconds, kCountdownSeconds);
}
