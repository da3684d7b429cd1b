#pragma once

// A driver under test with the far ends of its connections played by the test: the port on its
// input, and the devices that the test attaches to its output slots.

#include <gmock/gmock.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "support/device_site.h"

template <typename Driver>
class WiredDriver : public DeviceSite {
 protected:
  explicit WiredDriver(std::uint32_t type = 0, std::uint32_t instance = 0) {
    driver->dev_id = type;
    driver->instance_id = instance;
    driver->settings.SetText("NAME", "Under test");
    port_pipe->provider = port;
    port_pipe->consumer = driver;
    port->outputs().emplace_back(std::in_place, port_pipe, DeviceLink::Side::kProvider);
    driver->inputs().emplace_back(std::in_place, port_pipe, DeviceLink::Side::kConsumer);
    port_end.emplace(port_pipe, DeviceLink::Side::kProvider);
  }

  // The device on the slot, counted from 0, as the test plays it.
  const DeviceLink& Attach(std::size_t slot) {
    auto pipe = std::make_shared<BiDirBuffer>();
    auto device = std::make_shared<ProbeDriver>();
    pipe->provider = driver;
    pipe->consumer = device;
    if (driver->outputs().size() <= slot) driver->outputs().resize(slot + 1);
    driver->outputs()[slot].emplace(pipe, DeviceLink::Side::kProvider);
    devices.push_back(device);
    return device_ends.emplace_back(pipe, DeviceLink::Side::kConsumer);
  }

  // What the far end of the port sends the driver.
  void PortSends(std::string_view bytes) { port_end->Send(*port, AsBytes(bytes)); }
  // Everything the driver queued for the port, waiting out its pauses.
  std::string ToPort() { return Drain(*port_end); }
  // What the driver sent a device on one of its slots.
  std::string Drain(const DeviceLink& end) {
    std::string bytes;
    for (int guard = 0; guard < 1000000; ++guard) {
      const int byte = end.ReadByte();
      if (byte != kNoByte) {
        bytes += static_cast<char>(byte);
      } else if (end.incoming().empty()) {
        break;
      } else {
        clock.AdvanceMs(1);
      }
    }
    return bytes;
  }
  // Polls once every 50 ms, as the ticks move.
  void PollFor(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 50) {
      driver->Poll();
      clock.AdvanceMs(50);
    }
  }

  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Driver> driver = std::make_shared<Driver>();
  std::shared_ptr<BiDirBuffer> port_pipe = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> port_end;
  std::vector<std::shared_ptr<ProbeDriver>> devices;
  std::deque<DeviceLink> device_ends;
};

inline std::string Text(ByteSpan bytes) { return std::string(bytes.begin(), bytes.end()); }
