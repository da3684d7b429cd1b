#include "devices/device_shutdown_screen.h"

#include "core/clock.h"
#include "core/log.h"
#include "core/program_end.h"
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
// How long a shutdown that nobody attends, as after a stop signal, waits for busy devices before
// it stops them: their spool keeps what they had not printed for the next start.
constexpr Ticks kUnattendedTicks = 10 * kTicksPerSecond;

// True when everything stopped within the quiet second.
bool CloseQuietly() {
  const Ticks start = TickClock();
  do {
    if (TryCloseDeviceDrivers().running == 0) return true;
    const Ticks pass = TickClock();
    while (TickClock() - pass <= kTicksBetweenPasses) {
      RunScheduler({.timeout_ms = kWaitMs, .return_when_ran = true}, "TryCloseDeviceDrivers");
    }
  } while (TickClock() - start < kQuietTicks);
  return false;
}

}  // namespace

void ShowDeviceShutdown() {
  const Ticks start = TickClock();
  if (CloseQuietly()) return;
  Window window({15, 10, 35, 37}, "Device Shutdown");
  Lista& devices = window.Add<Lista>({1, 1, 33, 28});
  window.Add<Botao>({24, 30, 10, 6}, "Abort", kAbort, ButtonFace{Icon::kCancel}, key::kEscape);
  devices.SetStyle(ListStyle::kTabColumns);
  do {
    const DeviceShutdownPass pass = TryCloseDeviceDrivers();
    devices.Clear();
    for (const DeviceShutdownPass::Line& line : pass.lines) {
      devices.AddItem(line.text, static_cast<CommandCode>(line.code));
    }
    if (pass.running == 0) return;
    if (IsShutdownUnattended() && TickClock() - start >= kUnattendedTicks) {
      LogMessage(LogClass::kDevice, 1, "Devices still busy: stopped, their spool kept");
      return;
    }
  } while (window.Run({.timeout = kWindowPassTicks}) != kAbort);
}
