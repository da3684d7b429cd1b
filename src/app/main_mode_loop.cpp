#include "app/main_mode_loop.h"

#include "app/global_keys.h"
#include "app/login_screen.h"
#include "app/mode_admission.h"
#include "backoffice/files_menu.h"
#include "backoffice/system/system_menu.h"
#include "cash/cashier_menu.h"
#include "cash/quick_actions_panel.h"
#include "core/log.h"
#include "interfaces/plugins_screen.h"
#include "screen/splash.h"
#include "screen/toolbar.h"
#include "service/request_screen.h"
#include "service/table_map_screen.h"

namespace {

bool IsMode(ToolbarChoice choice) {
  return choice >= ToolbarChoice::kTableMap && choice <= ToolbarChoice::kSystem;
}

// The mode's inactivity time-out runs from its admission until LeaveMode.
void RunMode(ToolbarChoice mode) {
  switch (mode) {
    case ToolbarChoice::kTableMap: return TableMapMode();
    case ToolbarChoice::kPlugins: return PluginsMode();
    case ToolbarChoice::kRequests: return RequestsMode();
    case ToolbarChoice::kFiles: return FilesMode();
    case ToolbarChoice::kCashier: return CashierMode();
    case ToolbarChoice::kSystem: return SystemMode();
    default: return;
  }
}

}  // namespace

void MainModeLoop() {
  HideSplash();
  InstallGlobalKeys();
  ShowToolbar({.drawer = ShowQuickActionsPanel});
  ToolbarChoice mode = ToolbarChoice::kTableMap;
  // Back leads to the login, also from a mode that the terminal offers without one: such a mode
  // that cannot serve nobody sends its user back, and must not be entered again at once.
  bool back_to_login = false;
  for (;;) {
    if (back_to_login || !AdmitWithoutLogin(mode)) {
      back_to_login = false;
      const std::optional<Login> login = RunLoginScreen(mode);
      if (ToolbarResult == ToolbarChoice::kEndProgram) break;
      if (!login) {
        if (IsMode(ToolbarResult)) mode = ToolbarResult;
        ClearExitRequest();
        continue;
      }
      // The employee's code is not logged: it may be a card's.
      LogMessage(LogClass::kFlow, 1, "login %s for mode %d", login->by_card ? "by card" : "by code",
                 static_cast<int>(mode));
      ClearExitRequest();
      if (!AdmitToMode(mode, *login)) continue;
    }
    RunMode(mode);
    LeaveMode();
    if (ToolbarResult == ToolbarChoice::kEndProgram) break;
    back_to_login = !IsMode(ToolbarResult);
    mode = IsMode(ToolbarResult) ? ToolbarResult : ToolbarChoice::kTableMap;
    ClearExitRequest();
  }
  HideToolbar();
}
