// The steps of the start-up and the shutdown that show the screen, here and to remote viewers.

#include "app/licence_agreement_dialog.h"
#include "app/startup_steps.h"
#include "core/file.h"
#include "core/log.h"
#include "core/program_end.h"
#include "interfaces/vnc_server.h"
#include "screen/host_screen.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/theme.h"
#include "tabledb/config_keys.h"

namespace {

// A waiter's finger may still rest on the screen when the program is told to end.
constexpr int kKeyReleasePatienceMs = 3000;
// Shown once, until it is accepted.
constexpr std::string_view kLicenceFile = "config/eula.txt";
constexpr std::string_view kAcceptedLicenceFile = "config/eula_accepted.txt";

}  // namespace

void StartGraphics() {
  const ScreenSetup setup{
      .mode = static_cast<ScreenMode>(GetTerminalConfigInt("RES860", int(ScreenMode::kAutomatic)))};
  SetHostCloseHandler([] {
    RequestShutdown();
    ShutdownIfRequested();
  });
  LoadThemeColours();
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

void ShowLicenceAgreement() {
  const std::optional<std::string> text = ReadWholeFile(kLicenceFile);
  if (!text) return;
  if (!LicenceAgreementDialog(*text)) ShutdownProgram();
  if (!NetRenameFile(kLicenceFile, kAcceptedLicenceFile)) {
    LogMessage(LogClass::kFlow, 1, "The licence could not be marked as accepted");
  }
}
