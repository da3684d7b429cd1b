#include "app/graphical_interface.h"

#include "core/log.h"
#include "core/settings.h"
#include "interfaces/vnc_server.h"
#include "screen/host_screen.h"
#include "screen/keyboard_layout.h"
#include "screen/splash.h"
#include "tabledb/config_keys.h"

namespace {

// The screen as the terminal's setup keeps it: RES860 the mode, TILT90 turned to portrait, UPDNMD
// upside down, SCRNUM the monitor.
ScreenSetup ConfiguredScreenSetup() {
  return {.mode = static_cast<ScreenMode>(GetTerminalConfigInt("RES860", -1)),
          .monitor = GetTerminalConfigInt("SCRNUM", 0),
          .upside_down = GetTerminalConfigInt("UPDNMD", 0) == 1,
          .portrait = GetTerminalConfigInt("TILT90", 0) == 1};
}

}  // namespace

void StartGraphicalInterface() {
  ScreenSetup setup = ConfiguredScreenSetup();
  if (static_cast<int>(setup.mode) < -1 || static_cast<int>(setup.mode) > 6) {
    setup.mode = ScreenMode::kAutomatic;
  }
  OpenHostScreen(setup);
  ShowSplash();
  if (const int port = VncPortFromSettings(); port > 0) VncServerStart(port);
}

void StopGraphicalInterface() {
  VncServerStop();
  HideSplash();
  CloseHostScreen();
}

void InitCardReadersAndKeyboard() { SelectKeyboardLayout(1); }
