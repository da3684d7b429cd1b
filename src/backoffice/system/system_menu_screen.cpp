#include <array>

#include "backoffice/system/about_screen.h"
#include "backoffice/system/block_terminal_screen.h"
#include "backoffice/system/maintenance_access_dialog.h"
#include "backoffice/system/maintenance_visit.h"
#include "backoffice/system/system_menu.h"
#include "backoffice/system/system_screen.h"
#include "cash/handhelds/remote_messages_screen.h"
#include "core/program_end.h"
#include "core/settings.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode {
  kRedirectPrinters = 1,
  kBlockTerminal = 2,
  kExitApplication = 3,
  kListHardware = 4,
  kAbout = 5,
  kPrintingTest = 6,
  kBegin = 7,
  kEventual = 8,
  kEnd = 9,
  kErrorMessages = 10,
  kSetClock = 11,
  kReceiver = 12,
};

enum class Access { kVisit, kEventual, kRefused, kLeft };

// The keypad when the site has a maintenance password, else the technician's challenge.
Access AskMaintenanceAccess(Access keypad_grants) {
  if (IsBlankMaintenancePassword(GetConfigText("PASSBM"))) {
    switch (TechnicianChallengeDialog()) {
      case ChallengeOutcome::kVisit: return Access::kVisit;
      case ChallengeOutcome::kEventual: return Access::kEventual;
      case ChallengeOutcome::kRefused: return Access::kRefused;
      case ChallengeOutcome::kLeft: return Access::kLeft;
    }
  }
  return MaintenancePasswordDialog() == KeypadOutcome::kAccepted ? keypad_grants : Access::kRefused;
}

void RefusePassword() { ShowErrorDialog(ErrorType::kAccess, "Invalid Password."); }

void BeginVisit() {
  if (MaintenanceVisitActive()) return;
  switch (AskMaintenanceAccess(Access::kVisit)) {
    case Access::kVisit:
      SetMaintenanceStart();
      MaintenanceMenu();
      break;
    case Access::kEventual:
    case Access::kRefused: RefusePassword(); break;
    case Access::kLeft: break;
  }
}

void EventualAccess() {
  if (MaintenanceVisitActive()) {
    MaintenanceMenu();
    return;
  }
  if (AskMaintenanceAccess(Access::kEventual) != Access::kEventual) {
    RefusePassword();
    return;
  }
  SetMaintenanceStart();
  MaintenanceMenu();
  EndMaintenanceVisit(false);
}

struct MenuButton {
  const char* caption;
  Command code;
  CellRect place;
  KeyCode hotkey;
  Icon icon;
};

constexpr std::array<MenuButton, 12> kButtons = {{
    {"Redirect\\Printers", kRedirectPrinters, {2, 2, 10, 6}, key::kF1, Icon::kNone},
    {"", kAbout, {13, 2, 10, 6}, key::kF6, Icon::kAbout},
    {"Receiver", kReceiver, {24, 2, 10, 6}, key::kNone, Icon::kMessages},
    {"Block\\Terminal", kBlockTerminal, {2, 9, 10, 6}, key::kF3, Icon::kNone},
    {"Error\\Messages", kErrorMessages, {13, 9, 10, 6}, key::kF4, Icon::kNone},
    {"Set\\Clock", kSetClock, {24, 9, 10, 6}, key::kNone, Icon::kNone},
    {"Exit\\Application", kExitApplication, {2, 16, 10, 6}, key::kNone, Icon::kNone},
    {"List\\Hardware", kListHardware, {13, 16, 10, 6}, key::kF5, Icon::kNone},
    {"Printing\\Test", kPrintingTest, {24, 16, 10, 6}, key::kF2, Icon::kNone},
    {"Begin", kBegin, {2, 27, 10, 6}, key::kNone, Icon::kNone},
    {"End", kEnd, {13, 27, 10, 6}, key::kNone, Icon::kNone},
    {"Eventual", kEventual, {24, 27, 10, 6}, key::kNone, Icon::kNone},
}};

}  // namespace

void SystemMode() { SystemMenu(); }

void SystemMenu() {
  Window window({11, 9, 36, 35}, "System");
  window.Add<Relevo>(CellRect{1, 1, 34, 22});
  window.Add<Texto>(CellPoint{1, 23}, "Maintenance", TextoOptions{.font = FontSize::kNormal});
  window.Add<Relevo>(CellRect{1, 26, 34, 8});

  const int employee = CurrentEmployee();
  Botao* end_button = nullptr;
  for (const MenuButton& entry : kButtons) {
    Botao& button = window.Add<Botao>(entry.place, entry.caption, entry.code,
                                      ButtonFace{entry.icon}, entry.hotkey);
    if (entry.code == kReceiver) {
      button.SetMode(ButtonMode::kGlyphAbove);
      if (!EmployeeMay(employee, AccessOption::kReceiver)) button.Disable();
    }
    if (entry.code == kSetClock && !EmployeeMay(employee, AccessOption::kSetClock)) {
      button.Disable();
    }
    if (entry.code == kListHardware && !IsServerTerminal()) button.Disable();
    if (entry.code == kEnd) end_button = &button;
  }

  for (;;) {
    end_button->SetEnabled(MaintenanceVisitActive());
    const CommandCode answer = window.Run({.exitable = true});
    if (ExitRequested()) return;
    switch (answer) {
      case kRedirectPrinters: PrinterRedirectionScreen(); break;
      case kAbout: ShowAboutWindow(); break;
      case kReceiver: RemoteMessagesScreen(); break;
      case kBlockTerminal:
        window.hide();
        BlockTerminalScreen();
        ClearEscape();
        break;
      case kErrorMessages: ErrorMessagesScreen(); break;
      case kSetClock: SetClockScreen(); break;
      case kExitApplication:
        if (AskOkCancel("Are you sure you want to exit application?")) {
          window.hide();
          ShutdownProgram();
        }
        break;
      case kListHardware: HardwareListScreen(); break;
      case kPrintingTest: PrintingTestScreen(); break;
      case kBegin: BeginVisit(); break;
      case kEventual: EventualAccess(); break;
      case kEnd:
        if (MaintenanceVisitActive() && AskOkCancel("End Maintenance?")) EndMaintenanceVisit(true);
        return;
      default: break;
    }
    if (ExitRequested()) return;
  }
}
