#pragma once

// A terminal of our own making on the far end of the server's port: it proves the site key of the
// working folder as every terminal does, then sends the frames that a test writes and keeps every
// frame that it receives. A stranger says no hello, and sends only what the test writes.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/scheduler.h"
#include "core/settings.h"
#include "core/tcp_socket.h"
#include "network/frame_assembler.h"
#include "network/message_types.h"
#include "network/site_link.h"
#include "network/terminal_network.h"

inline bool WaitFor(const std::function<bool()>& done, int timeout_ms = 10'000) {
  return WaitUntil(done, timeout_ms, Urgency::kAllTasks, "test");
}

// The hello of a terminal on a socket that the test drives by hand; the seals of the connection,
// or nothing when the server did not prove the key. `meanwhile` runs once the server has answered,
// before the terminal's proof goes, as while that crosses a slow network.
inline std::optional<LinkSeal> ProveOnSocket(platform::Socket& socket, int terminal,
                                             const std::function<void()>& meanwhile = {}) {
  const std::optional<Bytes> key = ReadSiteKey();
  if (!key) return std::nullopt;
  TerminalHello hello(*key, terminal);
  const NetFramePtr challenge = NetFrame::Create(terminal, kToServer, hello.Challenge());
  if (socket.Send(challenge->wire()).count != challenge->wire().size()) return std::nullopt;
  FrameAssembler assembler;
  std::optional<Bytes> proof;
  bool ended = false;
  WaitFor([&] {
    std::array<std::uint8_t, 256> buffer;
    const platform::Transfer got = socket.Receive(buffer);
    ended = got.broken() || !assembler.Feed(ByteSpan(buffer).first(got.count),
                                            [&](const NetFramePtr& f, bool, ByteSpan) {
                                              proof = hello.Answer(f->body());
                                              return false;
                                            });
    return ended || proof.has_value();
  });
  if (!proof) return std::nullopt;
  if (meanwhile) meanwhile();
  const NetFramePtr answer = NetFrame::Create(terminal, kToServer, *proof);
  if (socket.Send(answer->wire()).count != answer->wire().size()) return std::nullopt;
  return hello.Seals();
}

class ScriptedTerminal {
 public:
  enum class Hello { kProve, kNone };

  explicit ScriptedTerminal(int terminal, Hello hello = Hello::kProve) : terminal_(terminal) {
    connected_ = socket_.Connect(platform::kLoopbackAddress, NetPort(), true);
    // Time stands still for the test clock, so a delayed acknowledgement would never come.
    socket_.SetNoDelay(true);
    if (hello == Hello::kProve && connected_) Prove();
  }

  bool connected() const { return connected_ && !closed_; }
  bool proven() const { return seal_.has_value(); }
  void SendRaw(ByteSpan bytes) { static_cast<void>(socket_.Send(bytes)); }
  // Sealed once the hello is over, as the server expects.
  void Send(int destination, ByteSpan body, int source = 0) {
    const NetFramePtr frame = NetFrame::Create(source ? source : terminal_, destination, body);
    SendRaw(Sealed(*frame));
  }
  // The frame as it travels on this connection.
  Bytes Sealed(const NetFrame& frame) {
    Bytes wire(frame.wire().begin(), frame.wire().end());
    if (seal_) {
      const Sha256Digest seal = seal_->Seal(frame.wire());
      wire.insert(wire.end(), seal.begin(), seal.end());
    }
    return wire;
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
  // The hello with the key of the site that is the working folder.
  void Prove() {
    const std::optional<Bytes> key = ReadSiteKey();
    if (!key) {
      ADD_FAILURE() << "the site has no site key";
      return;
    }
    hello_.emplace(*key, terminal_);
    Send(kToServer, hello_->Challenge());
    if (!WaitFor([&] { return seal_.has_value() || closed_; })) ADD_FAILURE() << "no hello";
  }

  int terminal_;
  FrameAssembler assembler_;
  std::vector<NetFramePtr> received_;
  std::function<void(const NetFramePtr&)> answer_;
  bool closed_ = false;
  bool connected_ = false;
  std::optional<TerminalHello> hello_;
  std::optional<LinkSeal> seal_;
  TcpClientSocket socket_{
      [this](TcpClientSocket&, ByteSpan bytes) {
        static_cast<void>(assembler_.Feed(bytes, [this](const NetFramePtr& f, bool, ByteSpan seal) {
          if (seal_ && !seal_->Check(f->wire(), seal)) {
            ADD_FAILURE() << "a frame from the server without its seal";
          }
          if (!seal_ && hello_ && f->type() == TypeByte(NetMessageType::kHello)) {
            const std::optional<Bytes> proof = hello_->Answer(f->body());
            if (!proof) return false;
            Send(kToServer, *proof);
            seal_ = hello_->Seals();
            assembler_.Expect(kMaxNetBodySize, kSealSize);
            return true;
          }
          received_.push_back(f);
          if (answer_) answer_(f);
          return true;
        }));
      },
      [this](TcpClientSocket&) { closed_ = true; }};
};
