#pragma once

// A terminal that the test plays by hand against a running server: it speaks frames over a
// socket of its own and waits in real time.

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "network/frame_assembler.h"
#include "network/net_frame.h"
#include "platform/clock.h"
#include "platform/socket.h"

class RawTerminal {
 public:
  RawTerminal(int terminal, int port) : terminal_(terminal) {
    socket_ = platform::Socket::Connect({platform::kLoopbackAddress, port});
    if (!socket_.AwaitConnection(10'000)) socket_ = {};
    if (socket_) socket_.SetNoDelay(true);
  }

  bool connected() const { return static_cast<bool>(socket_) && !closed_; }
  void SendRaw(ByteSpan bytes) {
    while (!bytes.empty() && socket_) {
      const platform::Transfer sent = socket_.Send(bytes);
      if (sent.broken()) return;
      bytes = bytes.subspan(sent.count);
      if (sent.status == platform::TransferStatus::kWouldBlock) Await(false, 1000);
    }
  }
  void Send(int destination, ByteSpan body) {
    SendRaw(NetFrame::Create(terminal_, destination, body)->wire());
  }
  void Close() { socket_ = {}; }
  // Takes the frames that a wait for another type passes over, in the order that they came.
  void OnOtherFrames(std::function<void(const NetFrame&)> take) { others_ = std::move(take); }

  // The next frame of that type, skipping the others; empty after ten seconds or at the end.
  std::optional<NetFramePtr> Next(std::uint8_t type) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      for (auto frame = pending_.begin(); frame != pending_.end(); ++frame) {
        if ((*frame)->type() != type) continue;
        NetFramePtr found = *frame;
        if (others_) {
          for (auto other = pending_.begin(); other != frame; ++other) others_(**other);
        }
        pending_.erase(pending_.begin(), frame + 1);
        return found;
      }
      if (closed_ || !socket_) return std::nullopt;
      if (!Await(true, 100)) continue;
      std::array<std::uint8_t, 65536> buffer;
      const platform::Transfer received = socket_.Receive(buffer);
      if (received.broken()) {
        closed_ = true;
        continue;
      }
      static_cast<void>(assembler_.Feed(ByteSpan(buffer).first(received.count),
                                        [this](const NetFramePtr& frame, bool) {
                                          pending_.push_back(frame);
                                          return true;
                                        }));
    }
    return std::nullopt;
  }
  // Whether the server closed the connection within ten seconds.
  bool WaitForClose() {
    Next(0);
    return closed_;
  }

 private:
  bool Await(bool readable, int timeout_ms) {
    platform::Watch watch{socket_.descriptor(), !readable};
    return platform::SystemClock().Poll(std::span(&watch, 1), timeout_ms);
  }

  int terminal_;
  platform::Socket socket_;
  FrameAssembler assembler_;
  std::vector<NetFramePtr> pending_;
  std::function<void(const NetFrame&)> others_;
  bool closed_ = false;
};
