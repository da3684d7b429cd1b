// The steps of the start-up and the shutdown that show the screen, here and to remote viewers.

#include "app/licence_agreement_dialog.h"
#include "app/startup_steps.h"
#include "core/file.h"
#include "core/log.h"
#include "core/program_end.h"
#include "interfaces/object_server/object_server.h"
#include "interfaces/vnc_server.h"
#include "screen/host_screen.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/picture_container.h"
#include "screen/screen_saver.h"
#include "screen/splash.h"
#include "screen/theme.h"
#include "service/request_screen.h"
#include "service/video_window.h"
#include "shop/startup_defaults.h"
#include "tabledb/config_keys.h"

namespace {

// A waiter's finger may still rest on the screen when the program is told to end.
constexpr int kKeyReleasePatienceMs = 3000;
// Shown once, until it is accepted.
constexpr std::string_view kLicenceFile = "config/eula.txt";
constexpr std::string_view kAcceptedLicenceFile = "config/eula_accepted.txt";

// The screen as the terminal's setup keeps it: RES860 the mode, TILT90 turned to portrait, UPDNMD
// upside down, SCRNUM the monitor.
ScreenSetup ConfiguredScreenSetup() {
  ScreenSetup setup = {
      .mode = static_cast<ScreenMode>(GetTerminalConfigInt("RES860", int(ScreenMode::kAutomatic))),
      .monitor = GetTerminalConfigInt("SCRNUM", 0),
      .upside_down = GetTerminalConfigInt("UPDNMD", 0) == 1,
      .portrait = GetTerminalConfigInt("TILT90", 0) == 1};
  if (setup.mode < ScreenMode::kAutomatic || setup.mode > ScreenMode::k1366x768) {
    setup.mode = ScreenMode::kAutomatic;
  }
  return setup;
}

}  // namespace

void StartGraphics() {
  const ScreenSetup setup = ConfiguredScreenSetup();
  SetHostCloseHandler([] {
    RequestShutdown();
    ShutdownIfRequested();
  });
  LoadThemeColours();
  SetRequestScreenOpenTest(RequestScreenIsOpen);
  OpenHostScreen(setup);
  ShowSplash();
  // A removed key leaves its last value in force until the program restarts.
  InstallScreenSaver([] { return StartupDefaults.screen_saver_seconds / kSecondsPerMinute; },
                     [] { return StartupDefaults.video_screen_saver; });
  InitVideoWindowState();
  SetVideoScreenSaver(RunVideoScreenSaver);
  if (const int port = VncPortFromSettings(); port != 0) VncServerStart(port);
  WServerStart();
}

// They show as soon as the first screen waits: a terminal without anybody at it must not stop here.
void LoadProductImages() {
  ProductPictures().Clear();
  TableMapPictures().Clear();
  const int products = ProductPictures().LoadFolder("files/images");
  const int areas = TableMapPictures().LoadFolder("files/timages");
  LogMessage(LogClass::kFlow, 2, "%d product and %d table-map pictures", products, areas);
}

void ShowBufferedErrorMessages() { StartBufferedDialogs(); }

void WaitForKeysReleased() { WaitInputReleased(kKeyReleasePatienceMs); }

void StopGraphics() {
  StopBufferedDialogs();
  FreeVideoWindowState();
  VncServerStop();
  HideSplash();
  CloseHostScreen();
}

void ShowLicenceAgreement() {
  const std::optional<std::string> text = ReadWholeFile(kLicenceFile);
  if (!text) return;
  if (!LicenceAgreementDialog(*text)) ShutdownProgram();
  if (!NetRenameFile(kLicenceFile, kAcceptedLicenceFile)) {
    LogMessage(LogClass::kFlow, 1, "The licence could not be marked as accepted");
  }
}
