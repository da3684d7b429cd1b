#pragma once

// A terminal of our own making on the far end of the server's port: it sends the frames that a
// test writes, as any terminal could, and keeps every frame that it receives.

#include <vector>

#include "core/scheduler.h"
#include "core/settings.h"
#include "core/tcp_socket.h"
#include "network/frame_assembler.h"
#include "network/terminal_network.h"

inline bool WaitFor(const std::function<bool()>& done, int timeout_ms = 10'000) {
  return WaitUntil(done, timeout_ms, Urgency::kAllTasks, "test");
}

class ScriptedTerminal {
 public:
  explicit ScriptedTerminal(int terminal) : terminal_(terminal) {
    connected_ = socket_.Connect(platform::kLoopbackAddress, NetPort(), true);
    // Time stands still for the test clock, so a delayed acknowledgement would never come.
    socket_.SetNoDelay(true);
  }

  bool connected() const { return connected_ && !closed_; }
  void SendRaw(ByteSpan bytes) { static_cast<void>(socket_.Send(bytes)); }
  void Send(int destination, ByteSpan body, int source = 0) {
    const NetFramePtr frame = NetFrame::Create(source ? source : terminal_, destination, body);
    SendRaw(frame->wire());
  }
  void Close() { socket_.Close(); }
  // Called with every frame as it arrives, to answer it.
  void OnFrame(std::function<void(const NetFramePtr&)> answer) { answer_ = std::move(answer); }

  // The frames of that type received so far.
  std::vector<NetFramePtr> Received(std::uint8_t type) const {
    std::vector<NetFramePtr> found;
    for (const NetFramePtr& frame : received_) {
      if (frame->type() == type) found.push_back(frame);
    }
    return found;
  }
  bool WaitForType(std::uint8_t type, std::size_t count = 1) {
    return WaitFor([&] { return Received(type).size() >= count || closed_; }) &&
           Received(type).size() >= count;
  }
  bool WaitForClose() {
    return WaitFor([&] { return closed_; });
  }
  const std::vector<NetFramePtr>& received() const { return received_; }

 private:
  int terminal_;
  FrameAssembler assembler_;
  std::vector<NetFramePtr> received_;
  std::function<void(const NetFramePtr&)> answer_;
  bool closed_ = false;
  bool connected_ = false;
  TcpClientSocket socket_{
      [this](TcpClientSocket&, ByteSpan bytes) {
        static_cast<void>(assembler_.Feed(bytes, [this](const NetFramePtr& f, bool) {
          received_.push_back(f);
          if (answer_) answer_(f);
          return true;
        }));
      },
      [this](TcpClientSocket&) { closed_ = true; }};
};
