/*
 * Walks the configuration-key table once, takes the rows of the whole site and of this terminal,
 * and passes the outcome on to the money settings, card reader, theme, screen and language. Plain
 * settings are collected in a fresh set of values that replaces StartupDefaults after the walk.
 * Money is written during the walk and the colours go to `kept`, so both outlive the removal of
 * their rows. The change callback runs the same load again, which is why the load compares with
 * the former state before it repaints.
 */
#include "shop/startup_defaults.h"

#include <cmath>
#include <optional>

#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/card_wedge.h"
#include "screen/display.h"
#include "screen/host_screen.h"
#include "screen/theme.h"
#include "tabledb/config_keys.h"
#include "tabledb/transaction.h"

StartupDefaultValues StartupDefaults;

namespace {

constexpr int kDefaultColour = -1;
constexpr double kExchangeRateTolerance = 0.000001;
constexpr std::size_t kLanguageCodeLength = 15;
constexpr std::string_view kCardKeyPrefix = "CARD";

// What a removed row leaves in force until the program restarts.
struct KeptValues {
  int button_colour = kDefaultColour;   // CORBOT
  int window_colour = kDefaultColour;   // CORJAN
  int desktop_colour = kDefaultColour;  // CORFND
  // False until the first load is done: that load shows the base currency, while later ones leave
  // the shown currency alone as long as switching is allowed.
  bool shown_currency_set = false;
};

KeptValues kept;

// The number -1 becomes an empty optional, so the theme is told that there is no colour instead of
// being given one.
std::optional<Colour> ThemeColour(int number) {
  return number == kDefaultColour ? std::nullopt : std::optional<Colour>(number);
}

// The screen's monitors are numbered from 0; a number out of range takes the first.
constexpr int kMonitorCount = 4;

}  // namespace

bool LoadStartupDefaults() {
  // The keys as saved: a change from another terminal may arrive while a screen here edits keys
  // that are not OK'd yet, and may never be.
  const IndependentWork saved;
  StartupDefaultValues values;
  // These three start from the values in force, so they stay when their rows are gone; the other
  // members start again from their defaults.
  values.import_period_seconds = StartupDefaults.import_period_seconds;
  values.screen_saver_seconds = StartupDefaults.screen_saver_seconds;
  values.video_screen_saver = StartupDefaults.video_screen_saver;
  // Taken before the walk writes to `kept`, because the repaint at the end depends on the
  // difference.
  const KeptValues before = kept;
  ScreenSetup screen = CurrentScreenSetup();
  // Without a row, the mode falls back to automatic and the monitor to the first, while
  // upside-down and portrait keep their current setting.
  screen.mode = ScreenMode::kAutomatic;
  screen.monitor = 0;
  bool currency_changed = false;

  for (const ConfigKeyRow& row : gtrlsc01) {
    const std::string& key = row.tipo;
    const int number = row.valor;
    const int text_number = ParseInt(row.dscr);
    if (row.codigo == kWholeSite) {
      if (key == "KEENPK") {
        values.suggestions = number != 0;
      } else if (key == "CFOCUS") {
        values.focus_animation = number != 0;
      } else if (key == "RESPAR") {
        values.reservation_setup_product = text_number;
      } else if (key == "RESPAU") {
        values.reservation_use_product = text_number;
      } else if (key == "TIMIMP") {
        values.import_period_seconds = text_number;
      } else if (key == "MAINLG") {
        values.main_language = row.dscr.substr(0, kLanguageCodeLength);
      } else if (key == "BASCUR") {
        const Currency base = CurrencyFromIndex(number);
        currency_changed |= base != Money.base;
        Money.base = base;
      } else if (key == "EURACT") {
        // The key works backwards: 0 allows switching and other numbers forbid it.
        const bool may_switch = number == 0;
        currency_changed |= may_switch != Money.may_switch_shown;
        Money.may_switch_shown = may_switch;
      } else if (key == "FCEURO") {
        const double rate = ParseDouble(row.dscr);
        // A rate that differs by 0.0000005 is still stored, but does not count as a change that
        // needs a repaint.
        currency_changed |= std::fabs(rate - Money.exchange_rate) > kExchangeRateTolerance;
        Money.exchange_rate = rate;
      } else if (key == "RND4DG") {
        Money.round_to_four_decimals = number != 0;
      }
    } else if (row.codigo == POSTO) {
      if (key == "CORBOT") {
        kept.button_colour = text_number;
      } else if (key == "CORJAN") {
        kept.window_colour = text_number;
      } else if (key == "CORFND") {
        kept.desktop_colour = text_number;
      } else if (key == "SCRNUM") {
        screen.monitor = number >= 0 && number < kMonitorCount ? number : 0;
      } else if (key == "MANUTC") {
        values.maintenance_open = number != 0;
      } else if (key == "RES860") {
        screen.mode = static_cast<ScreenMode>(number);
      } else if (key == "UPDNMD") {
        screen.upside_down = number != 0;
      } else if (key == "TILT90") {
        screen.portrait = number != 0;
      } else if (key == "SCRSVR") {
        values.screen_saver_seconds = number * 60;
      } else if (key == "VDSCRS") {
        values.video_screen_saver = number != 0;
      } else if (key.starts_with(kCardKeyPrefix) && key.size() > kCardKeyPrefix.size()) {
        // "CARD12" enables format 12, "CARD" alone is passed over by the length test, and numbers
        // outside 0 to 99 are dropped. The order of the rows becomes the order of trying.
        const int format = ParseInt(std::string_view(key).substr(kCardKeyPrefix.size()));
        if (format >= 0 && format < kMaxCardFormats &&
            values.card_formats.size() < kMaxCardFormats) {
          values.card_formats.push_back(static_cast<std::uint8_t>(format));
        }
      }
    }
  }
  StartupDefaults = std::move(values);

  // Where switching is forbidden the shown currency has to follow the base one, or amounts would
  // stay in a currency that cannot be left.
  if (!kept.shown_currency_set || !Money.may_switch_shown) Money.shown = Money.base;
  kept.shown_currency_set = true;
  SetEnabledCardFormats({StartupDefaults.card_formats.begin(), StartupDefaults.card_formats.end()});

  Theme& theme = CurrentTheme();
  theme.SetButtonColour(ThemeColour(kept.button_colour));
  theme.SetWindowColour(ThemeColour(kept.window_colour));
  theme.SetDesktopColour(ThemeColour(kept.desktop_colour));
  if (HostScreenOpen()) ChangeScreenMode(screen);
  const bool colours_changed = kept.button_colour != before.button_colour ||
                               kept.window_colour != before.window_colour ||
                               kept.desktop_colour != before.desktop_colour;
  if (colours_changed || currency_changed) InvalidateScreen();

  return SetCurrentLanguage(StartupDefaults.main_language, true);
}

void WatchStartupDefaults() {
  gtrlsc01.SetChangeCallback([] { static_cast<void>(LoadStartupDefaults()); });
}
