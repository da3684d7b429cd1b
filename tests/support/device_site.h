#pragma once

// What the device tests share: a site with terminal 1, the test clock, the DEVICE log, and
// drivers of their own that stand in for a row of the type table.

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_driver.h"
#include "devices/driver_type.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"

// Records what the framework does with it, and what reached it.
class ProbeDriver : public DeviceDriver {
 public:
  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  int starts = 0;
  int polls = 0;
  std::vector<Bytes> messages;
  // Runs as each message arrives, after it was recorded.
  std::function<void(ByteSpan)> on_message;
  // Stop(false) is refused while this says so.
  std::function<bool()> busy = [] { return false; };
  // Each start is appended here as "start <NAME>".
  std::vector<std::string>* journal = nullptr;
};

// Stands a driver in for one row of the type table for as long as it lives.
class StandInDriver {
 public:
  StandInDriver(std::uint32_t code, std::function<std::unique_ptr<DeviceDriver>()> create,
                DriverFunctions functions = {});
  StandInDriver(const StandInDriver&) = delete;
  StandInDriver& operator=(const StandInDriver&) = delete;
  ~StandInDriver();

 private:
  std::uint32_t code_;
  DriverType previous_;
};

class DeviceSite : public testing::Test {
 protected:
  DeviceSite();
  ~DeviceSite() override;

  // Writes the device configuration; lines end in CR LF.
  void WriteDeviceConfig(const std::vector<std::string>& lines);
  std::string DeviceConfigText() const;
  // The DEVICE lines of the log, without their time and class.
  std::vector<std::string> DeviceLog() const;
  void ClearLog();

  // Every ProbeDriver made by a stand-in of this site, in creation order.
  std::vector<std::shared_ptr<ProbeDriver>> probes() const;
  StandInDriver ProbeType(std::uint32_t code);

  TemporarySite site;
  TestClock clock;
  std::vector<std::string> journal;
};
