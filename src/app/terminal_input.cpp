// This terminal's keyboard and card readers, as its rows of the site's tables set them up: the
// layout of the terminal table, the key sequences and card keys of its key table and
// configuration, the card formats it accepts and the filters of its reads.

#include <map>
#include <vector>

#include "app/startup_steps.h"
#include "backoffice/system/terminal_hardware.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/text.h"
#include "screen/card_filter.h"
#include "screen/card_read.h"
#include "screen/card_wedge.h"
#include "screen/face_value_dialog.h"
#include "screen/input.h"
#include "screen/key_macros.h"
#include "screen/keyboard_map.h"
#include "screen/touch_mapping.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kCardFormatSlots = 100;
constexpr std::string_view kCardKeyPrefix = "BR";

void ApplyTerminalInputSettings() {
  const TerminalRow terminal = gtrltpos.RowOrEmpty(POSTO);
  int layout = kDefaultLayout;
  bool on_screen = false;
  ReadKeyboard(terminal.mpos_ttec, layout, on_screen);
  SelectKeyboardLayout(layout);
  // An uncalibrated terminal takes the touches as the host window gives them.
  const bool calibrated = terminal.mpos_clbm == 1 || terminal.mpos_clbm == 2;
  SetTouchMapping(calibrated ? TouchMapping{.swapped = terminal.mpos_clbm == 2,
                                            .x_slope = terminal.mpos_scxa,
                                            .x_offset = terminal.mpos_scxb,
                                            .y_slope = terminal.mpos_scya,
                                            .y_offset = terminal.mpos_scyb}
                             : TouchMapping{});
}

void ApplyKeyTable() {
  std::vector<KeyTableRow> rows;
  for (const TerminalKeyRow& row : gtrlttec.RowsWithKey(POSTO)) {
    rows.push_back({row.mtec_codg, row.mtec_func, row.mtec_valo});
  }
  SetKeyMacros(BuildKeyMacros(rows));
}

// The card formats, the card keys and the filters of this terminal's configuration.
void ApplyCardSettings() {
  std::vector<int> formats;
  std::map<std::string, KeyCode> card_keys;
  for (const ConfigKeyRow& row : gtrlsc01.RowsWithKey(POSTO)) {
    const std::string_view key = row.tipo;
    if (key.size() == 6 && key.starts_with("CARD") && StrIsAllDigits(key.substr(4))) {
      formats.push_back(ParseInt(key.substr(4)));
    } else if (key.starts_with(kCardKeyPrefix) && StrIsAllDigits(key.substr(2)) &&
               !StrIsBlank(row.dscr)) {
      card_keys[ToUpper(StrTrim(row.dscr))] = ParseInt(key.substr(2));
    }
  }
  std::erase_if(formats, [](int slot) { return slot < 0 || slot >= kCardFormatSlots; });
  SetEnabledCardFormats(std::move(formats));
  SetCardKeyLookup([card_keys](std::string_view text) -> std::optional<KeyCode> {
    const auto found = card_keys.find(ToUpper(StrTrim(text)));
    if (found == card_keys.end()) return std::nullopt;
    return found->second;
  });
  SetCardFilters({.magnetic = {GetTerminalConfigText("FLTIMG"), GetTerminalConfigText("FLTOMG")},
                  .bar_code = {GetTerminalConfigText("FLTIBR"), GetTerminalConfigText("FLTOBR")}});
}

}  // namespace

void InitCardReaders() {
  ApplyTerminalInputSettings();
  ApplyKeyTable();
  ApplyCardSettings();
  UpdateFaceValuesConfigured();
  gtrltpos.SetChangeCallback(ApplyTerminalInputSettings);
  gtrlttec.SetChangeCallback(ApplyKeyTable);
  gtrlsc01.SetChangeCallback(ApplyCardSettings);
  gtrltprm.SetChangeCallback(UpdateFaceValuesConfigured);
}
