#pragma once

// "Socket Port": the device on its one output slot reaches a TCP peer as it would a serial line.
// The port keeps one connection to ADDRESS:PORT and, once it is lost or refused, tries again
// every 0.5 s; queued output waits for the connection. A host name is looked up beside the
// program's thread on every attempt.
//
// A printer marks the end of each copy (PortControl::kEndOfJob). Its bytes handed to the socket
// are not yet on paper: the port ends its sending, and the consumer stays busy until the peer has
// acknowledged every byte and closed the connection; a peer that keeps it open holds the job
// until it closes it. A connection that breaks before that counts as not delivered, so the printer
// sends the whole copy again once the peer is back. The port then connects again for the next job.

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
  // Once a job's last byte went out: the peer is told that nothing more comes.
  void BeginJobEnd();
  bool PollJobEnd(const DeviceLink& link);

  Bytes write_buffer_;
  platform::Socket socket_;
  std::optional<platform::HostLookUp> look_up_;
  LinkState link_state_ = LinkState::kDisconnected;
  Ticks changed_at_ = 0;
  bool started_ = false;
  // The consumer marked the end of a job; it ends once what was queued before the mark is sent.
  bool job_end_queued_ = false;
  // The job's bytes are sent and the sending side is shut: waiting for the peer's word.
  bool ending_job_ = false;
  bool peer_closed_ = false;
};

// The port's settings window: its name, and the address and the port on one row.
void SocketPortDialog(DriverInfo& info);
