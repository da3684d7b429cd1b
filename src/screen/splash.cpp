/*
 * Holds one full-screen window with the product's name and a status line during start-up.
 * SetSplashStatus reads the keyboard and redraws the screen itself, so Escape is noticed when the
 * status changes.
 */
#include "screen/splash.h"

#include <memory>
#include <optional>

#include "core/translation.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

constexpr std::string_view kProductName = "Gastrel";

struct Splash {
  Splash()
      : window({0, 0, GridColumns(), GridRows()}, {}, WindowStyle::kBare),
        name(window, {0, GridRows() / 2 - 6}, kProductName,
             {.font = FontSize::kHuge, .width = GridColumns(), .justify = Justify::kCentre}),
        status(window, {0, GridRows() / 2 + 2}, {},
               {.font = FontSize::kNormal, .width = GridColumns(), .justify = Justify::kCentre}) {
    window.show();
  }

  // Comes first, as members are built in this order and both texts need the window.
  Window window;
  Texto name;
  Texto status;
};

std::unique_ptr<Splash>& TheSplash() {
  static std::unique_ptr<Splash>& splash = *new std::unique_ptr<Splash>;
  return splash;
}

// Stays set once Escape was seen, also after HideSplash.
bool abort_requested = false;

}  // namespace

void ShowSplash() {
  if (!TheSplash()) TheSplash() = std::make_unique<Splash>();
  UpdateScreen();
}

void SetSplashStatus(std::string_view text) {
  if (!TheSplash()) return;
  TheSplash()->status.SetText(TranslateText(text));
  ProcessScanCodes();
  // Empties the waiting keys; those other than Escape are dropped.
  while (KeyWaiting()) {
    if (GetKey().code == key::kEscape) abort_requested = true;
  }
  UpdateScreen();
}

void HideSplash() {
  TheSplash().reset();
  InvalidateScreen();
}

bool SplashAbortRequested() { return abort_requested; }
