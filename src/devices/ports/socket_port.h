#pragma once

// "Socket Port": the device on its one output slot reaches a TCP peer as it would a serial line.
// The port keeps one connection to ADDRESS:PORT and, once it is lost or refused, tries again
// every 0.5 s; queued output waits for the connection. A host name is looked up beside the
// program's thread on every attempt.

#include <optional>
#include <vector>

#include "core/clock.h"
#include "devices/device_driver.h"
#include "platform/socket.h"

class Device06060001 : public DeviceDriver {
 public:
  static constexpr std::size_t kWriteSize = 2048;
  static constexpr std::size_t kReadSize = 256;

  enum class LinkState { kConnecting = 1, kConnected = 2, kDisconnected = 3 };

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  LinkState link_state() const { return link_state_; }

 private:
  void Enter(LinkState next);
  void Connect(platform::IpAddress address);
  bool PollConnecting();
  bool PollConnected(const DeviceLink& link);

  Bytes write_buffer_;
  platform::Socket socket_;
  std::optional<platform::HostLookUp> look_up_;
  LinkState link_state_ = LinkState::kDisconnected;
  Ticks changed_at_ = 0;
  bool started_ = false;
};
