/*
 * Loads the help file at start-up; when that fails, the terminal logs it and carries on.
 */
#include "app/startup_steps.h"
#include "core/log.h"
#include "screen/help.h"

void ParseHelpFile() {
  if (!LoadHelpFile()) LogMessage(LogClass::kGui, 1, "no help file: %s", kHelpFile);
}
