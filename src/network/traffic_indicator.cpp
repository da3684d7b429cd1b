/*
 * Sums the bytes sent and received, and a scheduler task turns the sum into the toolbar icon's
 * level and zeroes it, except while the screen is portrait.
 */
#include "network/traffic_indicator.h"

#include <array>

#include "core/scheduler.h"
#include "screen/display.h"
#include "screen/toolbar.h"

namespace {

constexpr int kIndicatorPeriodMs = 20;
constexpr int kPortraitPeriodMs = 1000;
constexpr std::array<std::size_t, 6> kLevelThresholds = {0, 1, 50, 1000, 100000, 10000000};

std::size_t bytes_counted = 0;
SchedulerTask indicator;

bool NetTrafficIndicatorTask() {
  if (PortraitScreen()) {
    indicator.SetPeriod(kPortraitPeriodMs);
    return false;
  }
  indicator.SetPeriod(kIndicatorPeriodMs);
  SetStatusIcon(StatusIndicator::kNetwork, TrafficLevel(bytes_counted));
  bytes_counted = 0;
  return false;
}

}  // namespace

void CountTraffic(std::size_t sent, std::size_t received) { bytes_counted += sent + received; }

int TrafficLevel(std::size_t bytes) {
  int level = 0;
  // The thresholds ascend, so the last one reached wins: 999 bytes give level 2, 1000 give 3.
  for (int i = 0; i < static_cast<int>(kLevelThresholds.size()); ++i) {
    if (bytes >= kLevelThresholds[i]) level = i;
  }
  return level;
}

void StartTrafficIndicator() {
  // Starts at the slow period; the task's first run outside portrait switches to the fast one.
  indicator = SchedulerTask("Network traffic indicator update", NetTrafficIndicatorTask,
                            TaskFlag::kUrgent, kPortraitPeriodMs);
}

void StopTrafficIndicator() { indicator.Remove(); }
