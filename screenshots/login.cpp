// The screen that a terminal shows between two employees.

#include "app/main_mode_loop.h"
#include "screenshot.h"

namespace {

const Screenshot kLogin("login", [] { MainModeLoop(); });

}  // namespace
