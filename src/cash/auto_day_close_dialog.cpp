/*
 * Builds the countdown window, warns the network and hands the counting to RunCountdown, whose
 * answer it returns unchanged.
 */
#include "cash/auto_day_close_dialog.h"

#include "cash/countdown_screen.h"
#include "cash/safebag.h"
#include "core/translation.h"
#include "screen/widgets.h"

bool ShowCloseCountdown(int seconds_left) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3 };
  Window window({0, 0, 34, 21}, "Automatic Closing Day");
  window.Centre();
  Texto heading(window, {1, 1}, "Day will be closed in", {.font = FontSize::kNormal});
  TextBox seconds(window, {1, 5, 10}, "", {.format = FieldFormat::kInteger, .editable = false});
  Texto unit(window, {12, 6}, "seconds.", {.font = FontSize::kNormal});
  Texto confirm(window, {1, 10}, "may confirm to close");
  StandardButtons buttons(window, {1, 14}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  // The text names 120 seconds outright, whatever seconds_left is, so it has to be changed
  // together with the count that the caller passes. It goes out before the count begins.
  BroadcastNetworkText(TranslateText(
      "Server will make auto close day in 120 seconds.\nPlease, finish all your work or cancel "
      "the auto close day in the server."));
  return RunCountdown(window, seconds, seconds_left);
}
