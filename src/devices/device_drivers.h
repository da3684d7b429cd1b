#pragma once

// This terminal's running drivers: created from the configured devices whose POSTO is this
// terminal, connected by pipes, started from the ports down, polled by one scheduler task every
// 2 ms and, at the end, stopped gently, leaves first.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DeviceDriver;

inline constexpr int kDriverPollPeriodMs = 2;

// Closes what runs, reloads the configuration, then creates, connects and starts this terminal's
// drivers. Also what a reload of the configuration by the network runs.
void InitDeviceDrivers();
// Stops and deletes every driver, giving them a second to finish before the "Device Shutdown"
// window shows which are still busy.
void CloseDeviceDrivers();

// In creation order.
const std::vector<std::shared_ptr<DeviceDriver>>& RunningDrivers();
std::shared_ptr<DeviceDriver> FindRunningDevice(std::uint32_t instance_id);

// One pass of the poll task. Always true.
bool DriversCommunicationProcess();

// Appends "  Devices:" and a line for every device of this terminal, indented by its depth.
void ListLocalDevices(std::vector<std::string>& lines);

// A pass of the gentle shutdown: the lines that show what it went through, the terminal (code 0)
// then each running device (code its instance id) indented by its depth with tabs, and the number
// of trees still running.
struct DeviceShutdownPass {
  struct Line {
    std::string text;
    std::uint32_t code = 0;
  };
  std::vector<Line> lines;
  int running = 0;
};

// One pass of the gentle shutdown: every tree of this terminal whose leaves agree is stopped.
DeviceShutdownPass TryCloseDeviceDrivers();
