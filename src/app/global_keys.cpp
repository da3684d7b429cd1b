#include "app/global_keys.h"

#include "backoffice/touch_calibration_screen.h"
#include "network/ping_test_window.h"
#include "screen/window_stack.h"

namespace {

constexpr KeyCode kMaintenance = key::kCtrl | key::kAlt | key::kShift;
constexpr KeyCode kCalibrationKey = kMaintenance + 46;  // C
constexpr KeyCode kPingTestKey = kMaintenance + 20;     // T

}  // namespace

void InstallGlobalKeys() {
  window_hooks.global_key = [](KeyEvent key) -> std::function<void()> {
    if (key.code == kCalibrationKey) return RunTouchCalibration;
    if (key.code == kPingTestKey) return PingTestWindow;
    return {};
  };
}
