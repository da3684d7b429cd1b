#pragma once

// A driver under test on a port of the test's own: what the test sends arrives as the port's
// received bytes, and what the driver writes, and the port-control requests it makes, are kept.
//
//   WiredDriver<Device02020001> reader(settings);
//   reader.Send("123\n");
//   reader->Poll();

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "support/device_site.h"

template <typename Driver>
class WiredDriver {
 public:
  explicit WiredDriver(const DriverInfo& settings = {}, bool start = true) {
    pipe_->provider = port;
    pipe_->consumer = driver;
    port_end_.emplace(pipe_, DeviceLink::Side::kProvider);
    driver->inputs().emplace_back(std::in_place, pipe_, DeviceLink::Side::kConsumer);
    driver->SetParameters(settings);
    if (start) driver->Start();
  }

  Driver* operator->() const { return driver.get(); }

  void Send(std::string_view bytes) const { port_end_->Send(*port, AsBytes(bytes)); }
  // What the driver wrote to the port since the last call.
  std::string Written() const {
    std::string written;
    for (int byte; (byte = port_end_->ReadByte()) != kNoByte;) {
      written += static_cast<char>(byte);
    }
    return written;
  }

  std::shared_ptr<ProbeDriver> port = std::make_shared<ProbeDriver>();
  std::shared_ptr<Driver> driver = std::make_shared<Driver>();

 private:
  std::shared_ptr<BiDirBuffer> pipe_ = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> port_end_;
};
