// The screen that a terminal shows between two employees.

#include "app/mode_loop.h"
#include "screenshot.h"

namespace {

const Screenshot kLogin("login", [] { RunModeLoop(); });

}  // namespace
