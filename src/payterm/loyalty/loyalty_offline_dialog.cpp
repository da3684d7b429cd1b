#include "payterm/loyalty/loyalty_offline_dialog.h"

#include "screen/card_read.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"

LoyaltyOfflineChoice AskLoyaltyOffline() {
  constexpr int kButtonRow = 8;
  constexpr int kButtonWidth = 11;
  constexpr int kButtonHeight = 8;
  const bool offline_offered = GetConfigInt("OFFLYT") == 0;
  Window window({8, 10, 50, 17}, "Confirmation");
  Texto failure(window, {1, 1}, "Could not communicate with the loyalty server",
                {.font = FontSize::kTwoRows});
  Texto question(window, {1, 4}, "Do you want to:", {.font = FontSize::kTwoRows});
  const auto code = [](LoyaltyOfflineChoice choice) { return static_cast<CommandCode>(choice); };
  Botao cancel(window, {1, kButtonRow, kButtonWidth, kButtonHeight}, "Cancel",
               code(LoyaltyOfflineChoice::kCancel), {}, key::kEscape);
  // The offline mode takes the place of the closing without loyalty where it is offered.
  Botao offline(window, {offline_offered ? 26 : 14, kButtonRow, kButtonWidth, kButtonHeight},
                "Enter\\offline\\mode", code(LoyaltyOfflineChoice::kOffline));
  Botao close(window, {26, kButtonRow, kButtonWidth, kButtonHeight}, "Close\\the table",
              code(LoyaltyOfflineChoice::kCloseTable));
  Botao again(window, {38, kButtonRow, kButtonWidth, kButtonHeight}, "Try\\again",
              code(LoyaltyOfflineChoice::kTryAgain));
  offline.SetVisible(offline_offered);
  close.SetVisible(!offline_offered);
  for (;;) {
    switch (const CommandCode pressed = window.Run()) {
      case static_cast<CommandCode>(LoyaltyOfflineChoice::kCloseTable):
      case static_cast<CommandCode>(LoyaltyOfflineChoice::kCancel):
      case static_cast<CommandCode>(LoyaltyOfflineChoice::kTryAgain):
      case static_cast<CommandCode>(LoyaltyOfflineChoice::kOffline):
        return static_cast<LoyaltyOfflineChoice>(pressed);
      default:
        // Leaving the mode leaves the closing as Cancel does.
        if (ExitRequested()) return LoyaltyOfflineChoice::kCancel;
        break;
    }
  }
}

std::optional<std::string> AskOfflineCardNumber() {
  enum Command : CommandCode { kOk = 1, kCancel = 2 };
  Window window({15, 12, 40, 15}, "Offline mode");
  Texto prompt(window, {1, 1}, "Please enter client card number for offline processing");
  TextBox card(window, {1, 3, 38}, "Client card number", {.max_length = 60});
  // Below the text box, which is taller here than a line.
  Botao ok(window, {29, 9, 10, 6}, "OK", kOk);
  Botao cancel(window, {18, 9, 10, 6}, "Cancel", kCancel, {}, key::kEscape);
  ClearCardRead();
  for (;;) {
    const CommandCode pressed = window.Run();
    if (CardReadReady()) {
      card.SetText(CardReadText());
      ClearCardRead();
    }
    if (pressed == kOk) return card.text();
    if (pressed == kCancel || ExitRequested()) return std::nullopt;
  }
}
