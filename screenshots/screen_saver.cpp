// The screen of a terminal that nobody has touched for a while.

#include "screen/screen_saver.h"
#include "screenshot.h"

namespace {

const Screenshot kScreenSaver("screen-saver", StartScreenSaver);

}  // namespace
