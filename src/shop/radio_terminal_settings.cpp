#include "shop/radio_terminal_settings.h"

#include "core/text.h"
#include "tabledb/config_keys.h"

namespace {

int NumberInText(std::string_view key, int fallback) {
  const std::optional<double> number = FindConfigNumber(key);
  return number ? static_cast<int>(*number) : fallback;
}

// Keeps the row's other value. The options keep an empty text.
void WriteKey(std::string_view key, std::optional<std::string> text, std::optional<int> value) {
  ConfigKeyRow row = gtrlsc01.FindByKey(kWholeSite, std::string(key))
                         .value_or(ConfigKeyRow{kWholeSite, std::string(key)});
  if (text) row.dscr = *text;
  if (value) row.valor = *value;
  static_cast<void>(gtrlsc01.InsertOrUpdate(row));  // False too for a row left as it was.
}

void WriteOption(std::string_view key, bool on) { WriteKey(key, "", on ? 1 : 0); }

}  // namespace

RadioTerminalSettings LoadRadioTerminalSettings() {
  const RadioTerminalSettings defaults;
  RadioTerminalSettings settings;
  settings.handhelds = FindConfigText("COMAUT").value_or(defaults.handhelds);
  if (const std::optional<double> bits = FindConfigNumber("CMHARD")) {
    settings.features = HandheldFeatures::FromBits(static_cast<std::uint8_t>(*bits));
  }
  settings.light_from = NumberInText("LIGHT1", defaults.light_from);
  settings.light_until = NumberInText("LIGHT2", defaults.light_until);
  settings.ask_employee = GetConfigInt("PEDEMP", 0) != 0;
  settings.upload_texts = GetConfigInt("AUTOUP", 1) != 0;
  settings.card_not_table = GetConfigInt("CMCRMS", 0) != 0;
  return settings;
}

bool StoreRadioTerminalSettings(const RadioTerminalSettings& settings) {
  const int features = settings.features.bits() | kAlwaysOnFeatures.bits();
  WriteOption("PEDEMP", settings.ask_employee);
  WriteOption("AUTOUP", settings.upload_texts);
  WriteOption("CMCRMS", settings.card_not_table);
  WriteKey("CMHARD", std::to_string(features), std::nullopt);
  WriteKey("LIGHT1", std::to_string(settings.light_from), std::nullopt);
  WriteKey("LIGHT2", std::to_string(settings.light_until), std::nullopt);
  WriteKey("COMAUT", settings.handhelds, std::nullopt);
  return gtrlsc01.Save();
}
