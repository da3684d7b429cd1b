#pragma once

// A terminal that the test plays by hand against a running server: it proves the key of the
// server's site, then speaks frames over a socket of its own and waits in real time. A stranger
// knows no key and says no hello.

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "core/format.h"
#include "network/frame_assembler.h"
#include "network/lock_message.h"
#include "network/message_types.h"
#include "network/net_frame.h"
#include "network/site_link.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "service/tables/table_image.h"
#include "tabledb/sealed_transaction.h"

class RawTerminal {
 public:
  // A stranger.
  RawTerminal(int terminal, int port) : terminal_(terminal) {
    socket_ = platform::Socket::Connect({platform::kLoopbackAddress, port});
    if (!socket_.AwaitConnection(10'000)) socket_ = {};
    if (socket_) socket_.SetNoDelay(true);
  }
  // A terminal of the site in that folder. Its hello ends when it first sends or waits; a server in
  // this process runs `meanwhile` until then.
  RawTerminal(int terminal, int port, const std::string& site, std::function<void()> meanwhile = {})
      : RawTerminal(terminal, port) {
    std::ostringstream text;
    text << std::ifstream(site + "/" + std::string(kSiteKeyFile)).rdbuf();
    const std::optional<Bytes> key = ParseSiteKey(text.str());
    if (!key || !socket_) {
      Close();
      return;
    }
    hello_.emplace(*key, terminal);
    meanwhile_ = std::move(meanwhile);
    SendFrame(kToServer, hello_->Challenge());
    if (meanwhile_) EndHello();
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
  // Sealed, once the hello is over.
  void Send(int destination, ByteSpan body) {
    EndHello();
    SendFrame(destination, body);
  }
  void SendFrame(int destination, ByteSpan body) {
    const NetFramePtr frame = NetFrame::Create(terminal_, destination, body);
    Bytes wire(frame->wire().begin(), frame->wire().end());
    if (seal_) {
      const Sha256Digest seal = seal_->Seal(frame->wire());
      wire.insert(wire.end(), seal.begin(), seal.end());
    }
    SendRaw(wire);
  }
  bool proven() const { return seal_.has_value(); }
  void Close() { socket_ = {}; }
  // Takes the frames that a wait for another type passes over, in the order that they came.
  void OnOtherFrames(std::function<void(const NetFrame&)> take) { others_ = std::move(take); }

  // The next frame of that type, skipping the others; empty after ten seconds or at the end.
  std::optional<NetFramePtr> Next(std::uint8_t type) {
    EndHello();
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
      if (meanwhile_) meanwhile_();
      if (!Await(true, meanwhile_ ? 1 : 100)) continue;
      std::array<std::uint8_t, 65536> buffer;
      const platform::Transfer received = socket_.Receive(buffer);
      if (received.broken()) {
        closed_ = true;
        continue;
      }
      static_cast<void>(assembler_.Feed(ByteSpan(buffer).first(received.count),
                                        [this](const NetFramePtr& frame, bool, ByteSpan seal) {
                                          if (seal_ && !seal_->Check(frame->wire(), seal)) {
                                            closed_ = true;
                                            return false;
                                          }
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
  // Waits for the server's answer to the hello, and proves the key.
  void EndHello() {
    if (!hello_) return;
    TerminalHello hello = *std::move(hello_);
    hello_.reset();
    const std::optional<NetFramePtr> answer = Next(TypeByte(NetMessageType::kHello));
    const std::optional<Bytes> proof = answer ? hello.Answer((*answer)->body()) : std::nullopt;
    meanwhile_ = {};
    if (!proof) {
      Close();
      return;
    }
    SendFrame(kToServer, *proof);
    seal_ = hello.Seals();
    assembler_.Expect(kMaxNetBodySize, kSealSize);
  }

  bool Await(bool readable, int timeout_ms) {
    platform::Watch watch{socket_.descriptor(), !readable};
    return platform::SystemClock().Poll(std::span(&watch, 1), timeout_ms);
  }

  int terminal_;
  platform::Socket socket_;
  FrameAssembler assembler_;
  std::vector<NetFramePtr> pending_;
  std::function<void(const NetFrame&)> others_;
  std::function<void()> meanwhile_;
  std::optional<TerminalHello> hello_;
  std::optional<LinkSeal> seal_;
  bool closed_ = false;
};

// A request as a terminal stores one: under the table's lock, its whole new image. False when the
// lock did not come.
inline bool SendRequest(RawTerminal& terminal, int number, const Bytes& image) {
  using enum NetMessageType;
  const std::string lock = Format("MESA%d", number);
  terminal.Send(1, EncodeLockMessage({.type = kRequestLock, .name = lock, .value = 0}));
  if (!terminal.Next(TypeByte(kAcceptLock))) return false;
  const FileWrite write{.path = TableImagePath(number), .data = image};
  Bytes body{TypeByte(kNetworkTransaction)};
  const Bytes sealed = SealTransaction({write});
  body.insert(body.end(), sealed.begin(), sealed.end());
  terminal.Send(1, body);
  terminal.Send(1, EncodeLockMessage({.type = kReleaseLock, .name = lock, .value = 0}));
  return true;
}
