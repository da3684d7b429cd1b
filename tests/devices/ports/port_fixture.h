#pragma once

// A port driver with a consumer on its output slot, as a printer would be, and a task that polls
// the port as the framework does.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/error_queue.h"
#include "core/scheduler.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "support/device_site.h"

template <typename Port>
class PortFixture : public DeviceSite {
 protected:
  explicit PortFixture(std::uint32_t type) {
    ApplyDefaultSettings(FindDriverType(type)->functions.settings, port->settings);
    port->settings.SetText(kDeviceNameKey, "Port");
    consumer->settings.SetText(kDeviceNameKey, "Printer");
    pipe->provider = port;
    pipe->consumer = consumer;
    port->outputs().emplace_back(std::in_place, pipe, DeviceLink::Side::kProvider);
    consumer_end.emplace(pipe, DeviceLink::Side::kConsumer);
  }

  void Set(std::string_view key, std::string_view text) { port->settings.SetText(key, text); }
  void StartPolling() {
    poller = SchedulerTask(
        "Port poll", [this] { return !port->Poll(); }, {}, 2);
  }

  // What the consumer writes, and what the port gave it.
  void Write(std::string_view text) { consumer_end->Send(*consumer, AsBytes(text)); }
  std::string Received() {
    std::string bytes;
    for (int byte; (byte = consumer_end->ReadByte()) != kNoByte;) bytes += static_cast<char>(byte);
    return bytes;
  }
  std::uint32_t consumer_state() const { return consumer->state; }
  std::size_t queued() const { return pipe->to_provider.count(); }

  // Polls the port by hand every 10 ms of the test clock.
  void PollFor(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
      port->Poll();
      clock.AdvanceMs(10);
    }
  }
  // Lets the program run, the polling task among its tasks, until `done` holds.
  bool Until(const std::function<bool()>& done, int milliseconds = 5000) {
    return WaitUntil(done, milliseconds, Urgency::kAllTasks, "test");
  }

  static std::vector<QueuedMessage> QueuedMessages() {
    std::vector<QueuedMessage> messages;
    while (std::optional<QueuedMessage> message = TakeQueuedMessage()) messages.push_back(*message);
    return messages;
  }

  std::shared_ptr<Port> port = std::make_shared<Port>();
  std::shared_ptr<ProbeDriver> consumer = std::make_shared<ProbeDriver>();
  std::shared_ptr<BiDirBuffer> pipe = std::make_shared<BiDirBuffer>();
  std::optional<DeviceLink> consumer_end;
  SchedulerTask poller;
};

inline constexpr std::uint32_t kNotDelivered =
    device_state::kLineError | device_state::kCauseNotDelivered;
