// The steps of the start-up and the shutdown that show the screen, here and to remote viewers.

#include "app/startup_steps.h"
#include "core/program_end.h"
#include "interfaces/vnc_server.h"
#include "screen/host_screen.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "tabledb/config_keys.h"

namespace {

// A waiter's finger may still rest on the screen when the program is told to end.
constexpr int kKeyReleasePatienceMs = 3000;

}  // namespace

void StartGraphics() {
  const ScreenSetup setup{
      .mode = static_cast<ScreenMode>(GetTerminalConfigInt("RES860", int(ScreenMode::kAutomatic)))};
  SetHostCloseHandler([] {
    RequestShutdown();
    ShutdownIfRequested();
  });
  OpenHostScreen(setup);
  if (const int port = VncPortFromSettings(); port != 0) VncServerStart(port);
}

void ShowBufferedErrorMessages() { StartBufferedDialogs(); }

void WaitForKeysReleased() { WaitInputReleased(kKeyReleasePatienceMs); }

void StopGraphics() {
  StopBufferedDialogs();
  VncServerStop();
  CloseHostScreen();
}
