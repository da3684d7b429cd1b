#pragma once

// "Server Socket Port": listens on PORT and hands the device on its one output slot the bytes of
// every program that connects; what the device writes goes to the first of them. Output waits
// until one has connected.

#include <list>

#include "core/tcp_socket.h"
#include "devices/device_driver.h"

class Device06060002 : public DeviceDriver {
 public:
  static constexpr std::size_t kWriteSize = 1024;

  Device06060002();
  ~Device06060002() override;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;

  bool listening() const { return server_.is_listening(); }
  int port() const { return server_.port(); }
  std::size_t connection_count() const { return clients_.size(); }

 private:
  void Close();

  Bytes write_buffer_;
  TcpServerSocket server_;
  // In the order they were accepted.
  std::list<TcpClientSocket*> clients_;
};
