#include "app/global_keys.h"

#include "backoffice/system/touch_calibration_screen.h"
#include "cash/quick_actions_panel.h"
#include "network/ping_test_screen.h"
#include "screen/window_stack.h"
#include "shop/terminal_keys.h"

namespace {

constexpr KeyCode kMaintenance = key::kCtrl | key::kAlt | key::kShift;
constexpr KeyCode kCalibrationKey = kMaintenance + 46;  // C

}  // namespace

std::function<void()> HandleGlobalInput(KeyEvent key) {
  if (key.code == kCalibrationKey) return RunTouchCalibration;
  if (key.code == kPingTestKey) return PingTestWindow;
  // The key that this terminal binds to the drawer opens its panel from any window.
  if (key.code != key::kNone && key.code == DrawerKey()) return ShowQuickActionsPanel;
  return {};
}

void InstallGlobalKeys() { window_hooks.global_key = HandleGlobalInput; }
