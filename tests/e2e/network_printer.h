#pragma once

// A receipt printer on the network, for the tests of the real program.

#include <poll.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "core/format.h"
#include "platform/socket.h"

// The receipt printer on the network: it takes every connection in turn and keeps what came, and
// it can be switched off, which drops its connection and refuses new ones. Like a real printer it
// reads all the time, beside the test, and ends a connection once the sender has ended it.
class NetworkPrinter {
 public:
  NetworkPrinter() {
    SwitchOn();
    reader_ = std::jthread([this](const std::stop_token& stop) { Run(stop); });
  }
  int port() const { return port_; }
  void SwitchOn() {
    const std::scoped_lock lock(mutex_);
    if (listener_) return;
    listener_ = platform::Socket::Listen({platform::kLoopbackAddress, port_});
    if (listener_) port_ = listener_.LocalEndpoint().port;
  }
  void SwitchOff() {
    const std::scoped_lock lock(mutex_);
    Take();
    connection_ = {};
    listener_ = {};
  }
  // Waits up to the time for more to come.
  void WaitForMore(int milliseconds) {
    std::unique_lock lock(mutex_);
    const std::size_t before = printed_.size();
    more_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                   [&] { return printed_.size() != before; });
  }
  // What has come so far.
  std::string Read() {
    const std::scoped_lock lock(mutex_);
    Take();
    return printed_;
  }

 private:
  static constexpr int kPollMs = 10;

  static bool Readable(const platform::Socket& socket) {
    pollfd waiting{.fd = socket.descriptor(), .events = POLLIN, .revents = 0};
    return poll(&waiting, 1, 0) > 0;
  }

  void Run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      int descriptor = -1;
      {
        const std::scoped_lock lock(mutex_);
        Take();
        const platform::Socket& waited = connection_ ? connection_ : listener_;
        if (waited) descriptor = waited.descriptor();
      }
      // A descriptor closed meanwhile only ends this wait early.
      pollfd more{.fd = descriptor, .events = POLLIN, .revents = 0};
      poll(&more, 1, kPollMs);
    }
  }

  // Takes what has come, without waiting. The mutex is held.
  void Take() {
    const std::size_t before = printed_.size();
    for (;;) {
      if (!connection_) {
        if (!listener_ || !Readable(listener_)) break;
        connection_ = listener_.Accept();
        continue;
      }
      if (!Readable(connection_)) break;
      std::array<std::uint8_t, 4096> buffer;
      const platform::Transfer got = connection_.Receive(buffer);
      if (got.broken() || got.count == 0) {
        connection_ = {};
        continue;
      }
      printed_.append(reinterpret_cast<const char*>(buffer.data()), got.count);
    }
    if (printed_.size() != before) more_.notify_all();
  }

  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable more_;
  platform::Socket listener_;
  platform::Socket connection_;
  std::string printed_;
  // Last, so that it stops before the rest goes.
  std::jthread reader_;
};

// The device configuration of a server whose printer 1, "Bar", prints through a socket port to
// the printer on the port.
inline std::string NetworkPrinterConfig(int port) {
  return Format(
      "[CONNECTIONS]\n"
      "0106060001=0101010001\n\n"
      "[06060001]\nDEV_ID=0x06060001\nNAME=Receipts\n"
      "POSTO=1\nADDRESS=127.0.0.1\nPORT=%d\n\n"
      "[01010001]\nDEV_ID=0x01010001\nNAME=Bar\n"
      "POSTO=1\nSPEC8=0A\n",
      port);
}
