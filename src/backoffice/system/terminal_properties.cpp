/*
 * Translates between the configuration keys of one terminal and a TerminalProperties structure.
 * Loading replaces missing keys with defaults, and storing writes the values back as explicit
 * rows, so a load followed by a store fixes the defaults in the table. The system printer is the
 * exception: its absence is kept in both directions.
 */
#include "backoffice/system/terminal_properties.h"

#include "core/format.h"
#include "core/text.h"
#include "shop/toolbar_options.h"
#include "tabledb/config_keys.h"

namespace {

int Int(std::string_view key, int terminal, int fallback) {
  return FindConfigInt(key, terminal).value_or(fallback);
}

std::string Text(std::string_view key, int terminal, std::string_view fallback) {
  return FindConfigText(key, terminal).value_or(std::string(fallback));
}

// A row carries both a number and a text. Numeric keys are written with an empty text, and text
// keys with the number 0, so a store replaces both halves.
void Put(std::string_view key, int terminal, int value, std::string_view text = {}) {
  (void)gtrlsc01.InsertOrUpdate({terminal, std::string(key), std::string(text), value});
}

}  // namespace

TerminalProperties LoadTerminalProperties(int terminal) {
  TerminalProperties properties;
  // The key names count from 1 and the array from 0: options[0] is OPC1. A toolbar row without a
  // key gets all its flags.
  for (int i = 0; i < kToolbarRows; ++i) {
    properties.options[i] = Int(Format("OPC%d", i + 1), terminal, kAllToolbarFlags);
  }
  for (int i = 0; i < kTimedModes; ++i) {
    properties.timeouts[i] = Int(Format("TIMEO%d", i + 1), terminal, 0);
  }
  // The main loop takes a missing default as the requests mode, so that is what is shown.
  properties.default_option = Int("OPCDEF", terminal, 3);
  properties.keyboard_requests = Int("PEDTEC", terminal, 0) != 0;
  // MDEF is a text with two meanings: "25" is table 25, while "-1" selects the first employee's
  // table and leaves the table number at 0.
  const int default_table = ParseInt(Text("MDEF", terminal, "0"));
  properties.first_employee_table = default_table == -1;
  properties.default_table = default_table == -1 ? 0 : default_table;
  properties.tables = Text("LIMMES", terminal, "1:99999");
  // Left empty when the key is missing, so that the caller can tell this from a stored printer
  // code.
  properties.system_printer = FindConfigInt("IMPSIS", terminal);
  // No row means no drawer.
  properties.drawer = Int("GAVETA", terminal, 0);
  properties.display = Int("DSPDEF", terminal, 0);
  properties.screen_saver_minutes = Int("SCRSVR", terminal, 0);
  properties.video_screen_saver = Int("VDSCRS", terminal, 0) != 0;
  properties.reservation_warning = Text("TRSVTM", terminal, "0");
  properties.fixed_cashier = Int("CXFIXA", terminal, 0);
  properties.fixed_cashier_movements = Int("CXFXAL", terminal, 0) != 0;
  return properties;
}

void StoreTerminalProperties(int terminal, const TerminalProperties& properties) {
  for (int i = 0; i < kToolbarRows; ++i)
    Put(Format("OPC%d", i + 1), terminal, properties.options[i]);
  for (int i = 0; i < kTimedModes; ++i) {
    Put(Format("TIMEO%d", i + 1), terminal, properties.timeouts[i]);
  }
  Put("OPCDEF", terminal, properties.default_option);
  Put("PEDTEC", terminal, properties.keyboard_requests ? 1 : 0);
  // The flag wins over the number: when it is set, "-1" is written and default_table is not kept.
  Put("MDEF", terminal, 0,
      properties.first_employee_table ? "-1" : Format("%d", properties.default_table));
  Put("GAVETA", terminal, properties.drawer);
  Put("SCRSVR", terminal, properties.screen_saver_minutes);
  Put("VDSCRS", terminal, properties.video_screen_saver ? 1 : 0);
  Put("TRSVTM", terminal, 0, properties.reservation_warning.substr(0, 7));
  // Without a value the key is not touched, so an existing IMPSIS row stays as it was.
  if (properties.system_printer) Put("IMPSIS", terminal, *properties.system_printer);
  Put("DSPDEF", terminal, properties.display);
  Put("CXFIXA", terminal, properties.fixed_cashier);
  Put("CXFXAL", terminal, properties.fixed_cashier_movements ? 1 : 0);
  // Cut to 20 characters, the same limit as the text box for it in the properties window; the
  // reservation warning is likewise cut to 7.
  Put("LIMMES", terminal, 0, properties.tables.substr(0, 20));
}
