// Each answers as a terminal without that service: there is nothing to start or stop.

#include "app/startup_steps.h"
#include "core/log.h"
#include "core/scheduler.h"

void CheckKeyboardConfig() {}
void ChooseMainLanguageIfUnset() {}

// Without a screen there is nothing to measure, and the program ends.
void RunBenchmarkWindow() {
  LogMessage(LogClass::kFlow, 1, "No benchmark window: there is no screen to measure");
}
