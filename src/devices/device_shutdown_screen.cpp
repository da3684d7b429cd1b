#include "devices/device_shutdown_screen.h"

#include "core/clock.h"
#include "core/scheduler.h"
#include "devices/device_drivers.h"
#include "screen/icon.h"
#include "screen/keys.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/window.h"

namespace {

constexpr Ticks kQuietTicks = kTicksPerSecond;
constexpr Ticks kTicksBetweenPasses = 5;
constexpr Ticks kWindowPassTicks = 50;
constexpr int kWaitMs = 250;
constexpr CommandCode kAbort = -2;

// True when everything stopped within the quiet second.
bool CloseQuietly() {
  const Ticks start = TickClock();
  Lista list;
  do {
    if (TryCloseDeviceDrivers(list) == 0) return true;
    const Ticks pass = TickClock();
    while (TickClock() - pass <= kTicksBetweenPasses) {
      RunScheduler({.timeout_ms = kWaitMs, .return_when_ran = true}, "TryCloseDeviceDrivers");
    }
  } while (TickClock() - start < kQuietTicks);
  return false;
}

}  // namespace

void ShowDeviceShutdown() {
  if (CloseQuietly()) return;
  Window window({15, 10, 35, 37}, "Device Shutdown");
  Lista& devices = window.Add<Lista>({1, 1, 33, 28});
  window.Add<Botao>({24, 30, 10, 6}, "Abort", kAbort, ButtonFace{Icon::kCancel}, key::kEscape);
  devices.SetStyle(ListStyle::kTabColumns);
  do {
    if (TryCloseDeviceDrivers(devices) == 0) return;
  } while (window.Run({.timeout = kWindowPassTicks}) != kAbort);
}
