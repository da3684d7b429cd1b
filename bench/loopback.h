/*
 * Moves whole messages over sockets that may take or give only part of one at a time, and supplies
 * a peer to talk to. SendAll and ReceiveExactly loop until the last byte has passed and throw when
 * the connection breaks. EchoPeer uses SendAll to return each piece as it comes, and waits for
 * data go through AwaitReadable, which has a time limit.
 */
#pragma once

// A bare TCP round trip on loopback, the yardstick of the figures that talk to the real program.

#include <array>
#include <atomic>
#include <span>
#include <stdexcept>
#include <thread>

#include "core/bytes.h"
#include "platform/clock.h"
#include "platform/socket.h"

inline bool AwaitReadable(const platform::Socket& socket) {
  platform::Watch watch{socket.descriptor()};
  return platform::SystemClock().Poll(std::span(&watch, 1), 10'000);
}

inline void SendAll(platform::Socket& socket, ByteSpan bytes) {
  while (!bytes.empty()) {
    const platform::Transfer sent = socket.Send(bytes);
    if (sent.broken()) throw std::runtime_error("send");
    // Of 100 bytes with 60 sent, the next pass offers the last 40.
    bytes = bytes.subspan(sent.count);
  }
}

inline void ReceiveExactly(platform::Socket& socket, std::span<std::uint8_t> buffer) {
  std::size_t received = 0;
  while (received < buffer.size()) {
    if (!AwaitReadable(socket)) throw std::runtime_error("no answer");
    const platform::Transfer got = socket.Receive(buffer.subspan(received));
    if (got.broken()) throw std::runtime_error("receive");
    received += got.count;
  }
}

// Sends back whatever it receives, on a thread of its own.
class EchoPeer {
 public:
  // Port 0 lets the system choose a free port, which port() then reads from the listener.
  EchoPeer() : listener_(platform::Socket::Listen({platform::kLoopbackAddress, 0})) {
    thread_ = std::thread([this] {
      AwaitReadable(listener_);
      platform::Socket connection = listener_.Accept();
      connection.SetNoDelay(true);
      std::array<std::uint8_t, 4096> buffer;
      while (!stop_ && AwaitReadable(connection)) {
        const platform::Transfer got = connection.Receive(buffer);
        if (got.broken()) return;
        SendAll(connection, ByteSpan(buffer).first(got.count));
      }
    });
  }
  ~EchoPeer() {
    // The flag is read only between waits, so the join lasts until the wait under way ends.
    stop_ = true;
    thread_.join();
  }
  int port() const { return listener_.LocalEndpoint().port; }

 private:
  platform::Socket listener_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};
