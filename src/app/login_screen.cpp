/*
 * Runs a numeric pad in a window and turns typed digits, a card read or a bound key into a Login,
 * without checking that the employee exists. Each turn of the loop shows the code as asterisks and
 * waits for input, then looks for a card first, an exit request second and the pressed command
 * last. It ends with a Login, or with nothing when an exit request stands.
 */
#include "app/login_screen.h"

#include <memory>
#include <vector>

#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/input.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"
#include "shop/terminal_keys.h"

namespace {

// Digits take the commands 100 to 109, so the digit is the command less kDigit0; Clear and Enter
// must stay outside that range.
enum Command : CommandCode { kDigit0 = 100, kClear = 20, kEnter = 21 };

constexpr int kMaxCodeLength = 12;
constexpr int kKeyWidth = 10;
constexpr int kKeyHeight = 6;
constexpr int kKeyStep = 11;
constexpr int kRowStep = 7;
constexpr int kPadTop = 9;
constexpr Flags<CardKind> kLoginCards = {CardKind::kMagnetic, CardKind::kBarCode, CardKind::kTag,
                                         CardKind::kIdentificationKey};

// Digits of both the main row and the keypad.
std::optional<int> DigitOf(const KeyEvent& key) {
  // A digit pressed with Ctrl or Alt is not part of a code.
  if ((key.code & (key::kCtrl | key::kAlt)) != 0) return std::nullopt;
  if (key.character >= '0' && key.character <= '9') return key.character - '0';
  return std::nullopt;
}

}  // namespace

std::string ModeName(ToolbarChoice mode) {
  switch (mode) {
    case ToolbarChoice::kTableMap: return TranslateText("Tables");
    case ToolbarChoice::kPlugins: return TranslateText("Plug-ins");
    case ToolbarChoice::kRequests: return TranslateText("Requests");
    case ToolbarChoice::kFiles: return TranslateText("Files");
    case ToolbarChoice::kCashier: return TranslateText("Cashier");
    case ToolbarChoice::kSystem: return TranslateText("System");
    default: return {};
  }
}

std::optional<Login> RunLoginScreen(ToolbarChoice mode) {
  Window window({0, 0, 3 * kKeyStep + 1, kPadTop + 4 * kRowStep}, TranslateText("Login"));
  window.Centre();
  Texto prompt(window, {1, 1},
               TranslateText("%s: type your code or pass your card", ModeName(mode)),
               {.font = FontSize::kSmall, .width = window.width() - 2});
  Texto typed(
      window, {1, 4}, "",
      {.font = FontSize::kThreeRows, .width = window.width() - 2, .justify = Justify::kCentre});
  std::vector<std::unique_ptr<Botao>> pad;
  const auto key_at = [](int column, int row) {
    return CellRect{1 + column * kKeyStep, kPadTop + row * kRowStep, kKeyWidth, kKeyHeight};
  };
  for (int digit = 1; digit <= 9; ++digit) {
    // Rows run as on a keypad, with 7 to 9 on top: digit 7 gives column 0 and row 2 - 6 / 3 = 0,
    // digit 1 gives column 0 and row 2.
    pad.push_back(std::make_unique<Botao>(window, key_at((digit - 1) % 3, 2 - (digit - 1) / 3),
                                          std::to_string(digit), kDigit0 + digit));
    pad.back()->SetFont(FontSize::kTwoRows);
  }
  Botao clear(window, key_at(0, 3), TranslateText("Clear"), kClear, {Icon::kRemove}, key::kEscape);
  Botao zero(window, key_at(1, 3), "0", kDigit0);
  zero.SetFont(FontSize::kTwoRows);
  Botao enter(window, key_at(2, 3), TranslateText("Enter"), kEnter, {Icon::kOk}, key::kEnter);

  std::string code;
  // A card passed before this screen opened must not log anybody in.
  ClearCardRead();
  for (;;) {
    typed.SetText(std::string(code.size(), '*'));
    const CommandCode pressed = window.Run({.exitable = true, .pass = PassMode::kUnboundKeys});
    if (CardReadReady()) {
      const bool accepted = CardReadAccepts(kLoginCards);
      // The number is taken before ClearCardRead drops the read. A card of a kind not in
      // kLoginCards is ignored, and the digits typed so far stay.
      const std::string number = std::to_string(CardReadNumber());
      ClearCardRead();
      if (accepted) return Login{number, true};
      continue;
    }
    if (ExitRequested()) {
      // Escape only empties the code. A request that still stands after ClearEscape did not come
      // from Escape, and leaves the screen.
      ClearEscape();
      if (ExitRequested()) return std::nullopt;
      code.clear();
      continue;
    }
    if (pressed >= kDigit0 && pressed <= kDigit0 + 9 && code.size() < kMaxCodeLength) {
      code += static_cast<char>('0' + pressed - kDigit0);
    } else if (pressed == kClear) {
      code.clear();
    } else if (pressed == kEnter && !code.empty()) {
      return Login{code, false};
    } else if (pressed == kNoCommand && KeyWaiting()) {
      const KeyEvent key = GetKey();
      // Tried before the digits: a key bound to an employee logs in at once, and what was typed is
      // dropped.
      if (const int employee = EmployeeOfLoginKey(key.code); employee > 0) {
        return Login{std::to_string(employee), false};
      }
      if (const std::optional<int> digit = DigitOf(key); digit && code.size() < kMaxCodeLength) {
        code += static_cast<char>('0' + *digit);
      } else if (key.code == key::kBackspace && !code.empty()) {
        code.pop_back();
      }
    }
  }
}
