/*
 * Reads one toolbar option from this terminal's configuration key, after the terminal's role has
 * had the chance to switch it off.
 */
#include "shop/toolbar_options.h"

#include "core/format.h"
#include "core/settings.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/site.h"

int GetTerminalToolbarOption(int option) {
  if (const auto terminal = gtrltpos.FindByKey(POSTO);
      terminal && terminal->mpos_tipo == TerminalRole::kDevicesOnly) {
    return 0;
  }
  return FindConfigInt(Format("OPC%d", option), POSTO).value_or(kAllToolbarFlags);
}
