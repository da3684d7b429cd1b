/*
 * Decides when the business day should close unattended and starts that close. A periodic task on
 * the server runs CheckAutoDayClose, which queues the countdown for an idle moment once the time
 * has passed; the countdown removes the task and, unless cancelled, calls CloseDay.
 */
#include "cash/auto_day_close.h"

#include "cash/auto_day_close_dialog.h"
#include "cash/day_close.h"
#include "core/bytes.h"
#include "core/clock.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "screen/input.h"
#include "screen/toolbar_result.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"

namespace {

constexpr int kCountdownSeconds = 120;
constexpr int kNoon = 12 * 3600;
constexpr std::uint32_t kPaymentTerminalClass = 0x0b030000;
constexpr int kPaymentTerminalPeriodClose = 5;

SchedulerTask& Checker() {
  // Created on first use and never deleted, so no destructor runs for it at program exit.
  static auto& task = *new SchedulerTask;
  return task;
}

int SecondsOfDay(const HmsTime& time) { return time.hour * 3600 + time.minute * 60 + time.second; }

void ClosePaymentTerminalPeriods() {
  ByteWriter message;
  // One byte for the message type and three zero bytes put the date at offset 4.
  message.U8(kPaymentTerminalPeriodClose).Zeros(3).I32(GetLogicDate());
  for (const auto& record : ConfiguredDevices()) {
    // Only the kind bits are compared, so the rest of a device's id does not matter.
    if (DeviceKindBits(record->GetInstanceId()) == DeviceKindBits(kPaymentTerminalClass)) {
      SendDeviceMessage(record->GetInstanceId(), message.bytes());
    }
  }
}

}  // namespace

bool IsAutoDayCloseDue(DayAndTime now, DayNumber business_day, int close_time) {
  if (now.day < business_day) return false;
  // An early close time belongs to the night after the business day.
  if (now.day == business_day && close_time <= kNoon) return false;
  // With a close at 02:00 (7200), 23:00 on the business day is not due, nor is 01:00 the next day
  // (3600), but 02:01 (7260) is. The exact second is not yet due.
  return close_time < SecondsOfDay(now.time);
}

bool CheckAutoDayClose() {
  if (FindConfigInt("CXAUTO") != 1) return false;
  const int close_time = ParseHmsToSeconds(GetConfigText("CXTIME"));
  if (!IsAutoDayCloseDue(GetNowSplit(), GetLogicDate(), close_time)) return false;
  const AutoDayCloseRequest request{.employee = GetConfigInt("CXAEMP"),
                                    .force = IsConfigOn("CXFOR")};
  // The request is captured by value because the call runs after this function has returned.
  return QueueIdleCall("Automatic Closing Day", [request] { AutoDayCloseCountdown(request); });
}

void StartAutoDayCloseChecker(int period_ms) {
  if (!IsServerTerminal()) return;
  Checker() = SchedulerTask("initializing checker for automatic closing day", CheckAutoDayClose, {},
                            period_ms);
}

void AutoDayCloseCountdown(AutoDayCloseRequest request) {
  // Sent ahead of the countdown, so it goes out even if the close is then cancelled.
  ClosePaymentTerminalPeriods();
  // Tried once a run: a cancelled close waits for the next start.
  Checker().Remove();
  LogMessage(LogClass::kFlow, 1, "The day closes automatically in %d seconds", kCountdownSeconds);
  const bool go = ShowCloseCountdown(kCountdownSeconds);
  ClearExitRequest();
  if (go) CloseDay(request.employee, request.force ? CloseMode::kForced : CloseMode::kAutomatic);
}
