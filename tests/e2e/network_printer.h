#pragma once

// A receipt printer on the network, for the tests of the real program.

#include <poll.h>

#include <array>
#include <string>

#include "core/format.h"
#include "platform/socket.h"

// The receipt printer on the network: it takes every connection in turn and keeps what came, and
// it can be switched off, which drops its connection and refuses new ones.
class NetworkPrinter {
 public:
  NetworkPrinter() { SwitchOn(); }
  int port() const { return port_; }
  void SwitchOn() {
    if (listener_) return;
    listener_ = platform::Socket::Listen({platform::kLoopbackAddress, port_});
    if (listener_) port_ = listener_.LocalEndpoint().port;
  }
  void SwitchOff() {
    Read();
    connection_ = {};
    listener_ = {};
  }
  // Waits up to the time for more to come, and takes it.
  void WaitForMore(int milliseconds) {
    const platform::Socket& waited = connection_ ? connection_ : listener_;
    if (!waited) return;
    pollfd more{.fd = waited.descriptor(), .events = POLLIN, .revents = 0};
    poll(&more, 1, milliseconds);
    Read();
  }
  // Takes what has come so far, without waiting.
  const std::string& Read() {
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
    return printed_;
  }

 private:
  static bool Readable(const platform::Socket& socket) {
    pollfd waiting{.fd = socket.descriptor(), .events = POLLIN, .revents = 0};
    return poll(&waiting, 1, 0) > 0;
  }

  int port_ = 0;
  platform::Socket listener_;
  platform::Socket connection_;
  std::string printed_;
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
