/*
 * Holds up a login until someone of the superior level confirms it by card or PIN. A card is
 * tested as soon as it is read, a PIN when OK is pressed.
 */
#include "service/rights/confirm_access_level_dialog.h"

#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/widgets.h"
#include "service/rights/access_confirmation.h"

namespace {

enum Command : CommandCode { kOk = 1, kPassword = 2 };

constexpr int kPinDigits = 4;

}  // namespace

bool ConfirmAccessLevel(int level) {
  const std::optional<int> superior = ConfirmingLevel(level);
  if (!superior) return true;

  Window window({0, 0, 40, 20}, "Confirmation");
  window.Centre();
  Texto line1(window, {1, 1}, "Please, type the password or use");
  Texto line2(window, {1, 3}, "the magnetic card from someone who's");
  Texto line3(window, {1, 5}, TranslateText("access level is %s", AccessLevelName(*superior)));
  TextBox password(window, {1, 8, 20}, "Password",
                   {.format = FieldFormat::kInteger,
                    .code = kPassword,
                    .max_length = kPinDigits,
                    .masked = true});
  OkButton ok(window, {29, 12}, kOk);

  // A read left from before the window must not count as the confirmation.
  ClearCardRead();
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (CardReadReady()) {
      const bool confirmed = CardOfLevelRead(*superior);
      // Dropped after the test, so a card of another level leaves the window waiting for the next.
      ClearCardRead();
      if (confirmed) return true;
      continue;
    }
    if (ExitRequested()) {
      ClearEscape();
      return false;
    }
    if (pressed == kOk) {
      // OK ends the dialog either way: a wrong or empty PIN refuses the login.
      return !password.text().empty() && PinOfLevelMatches(*superior, password.GetInt());
    }
  }
}
