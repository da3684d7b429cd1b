/*
 * Reads configuration keys into the global Money settings and the current language; the currency
 * code reaches the keys through the callbacks set here.
 */
#include "app/site_configuration.h"

#include "core/log.h"
#include "core/money.h"
#include "core/translation.h"
#include "tabledb/config_keys.h"

void LoadSiteConfiguration() {
  SetCurrencyKeys({.number = [](std::string_view key) { return FindConfigInt(key); },
                   .text = [](std::string_view key) { return FindConfigText(key); },
                   .write =
                       [](std::string_view key, int number, std::string_view text) {
                         // The number is written only when the text was stored.
                         static_cast<void>(SetConfigText(key, text) && SetConfigInt(key, number));
                       }});
  LoadCurrencyFormats();
  Money.round_to_four_decimals = IsConfigOn("RND4DG");
  Money.base = CurrencyFromIndex(GetConfigInt("BASCUR"));
  Money.shown = Money.base;
}

void SelectMainLanguage() {
  // A missing MAINLG and a language without a dictionary both end in kDefaultLanguage; only the
  // second is logged.
  const std::string language = GetConfigText("MAINLG", kDefaultLanguage);
  if (!SetCurrentLanguage(language)) {
    LogMessage(LogClass::kFlow, 1, "The language %s has no dictionary", language);
    SetCurrentLanguage(kDefaultLanguage);
  }
}
