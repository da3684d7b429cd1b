#include "app/global_keys.h"

#include "backoffice/system/touch_calibration_screen.h"
#include "network/ping_test_screen.h"
#include "screen/window_stack.h"

namespace {

constexpr KeyCode kMaintenance = key::kCtrl | key::kAlt | key::kShift;
constexpr KeyCode kCalibrationKey = kMaintenance + 46;  // C

}  // namespace

std::function<void()> HandleGlobalInput(KeyEvent key) {
  if (key.code == kCalibrationKey) return RunTouchCalibration;
  if (key.code == kPingTestKey) return PingTestWindow;
  return {};
}

void InstallGlobalKeys() { window_hooks.global_key = HandleGlobalInput; }
