/*
 * Talks to the object server over a loopback socket, in text or binary framing. Call and CallWith
 * build a request tree, Framed turns it into bytes, Send pushes them out and Read takes one reply
 * off the front of `in_`. Fill does the receiving for the scheduler task and the waits alike,
 * adding to `in_` and noting the end of the connection in `closed_`. Replies are matched to
 * requests by order alone, so one left unread is what the next Read returns.
 */
#include "support/wserver_test_client.h"

#include <array>

#include "core/bytes.h"
#include "core/settings.h"

namespace {

constexpr int kPatienceMs = 20'000;
constexpr char kTextEnd = 0x03;
constexpr std::uint32_t kConnectionMagic = 0xfa57da7a;
constexpr std::uint32_t kFrameMagic = 0xfa574ead;

}  // namespace

int UseFreeWServerPort() {
  // Port 0 lets the system pick a free port, which is then read back from the listening socket.
  platform::Socket probe = platform::Socket::Listen({platform::kLoopbackAddress, 0});
  const int port = probe.LocalEndpoint().port;
  ProgramSettings.SetString("WSERVERPORT", std::to_string(port));
  return port;
}

WServerTestClient::WServerTestClient(int port, bool binary)
    : binary_(binary), socket_(platform::Socket::Connect({platform::kLoopbackAddress, port})) {
  socket_.AwaitConnection(kPatienceMs);
  wake_ = SchedulerTask(
      "object server test client",
      [this] {
        const std::size_t before = in_.size();
        const bool was_closed = closed_;
        Fill();
        // Tells whether this run changed anything: new bytes, or the connection's end.
        return in_.size() != before || closed_ != was_closed;
      },
      TaskFlag::kUrgent);
  wake_.AttachSocket(socket_.descriptor());
  // A binary connection opens with 32 bytes, the magic number and 28 zeros, ahead of the first
  // frame.
  if (binary_) {
    ByteWriter header;
    header.U32(kConnectionMagic).Zeros(28);
    Send(AsText(header.bytes()));
  }
}

// The socket may take a part at a time, so `sent` marks where the next try goes on. A broken
// connection also ends the wait, which is why the count is compared again afterwards.
bool WServerTestClient::Send(std::string_view bytes) {
  std::size_t sent = 0;
  return WaitUntil(
             [&] {
               const platform::Transfer transfer = socket_.Send(AsBytes(bytes.substr(sent)));
               if (transfer.broken()) return true;
               sent += transfer.count;
               return sent == bytes.size();
             },
             kPatienceMs, Urgency::kAllTasks, "test client sending") &&
         sent == bytes.size();
}

// Returns true once the connection has ended. A finished transfer of no bytes is the peer's
// orderly close, whereas an unfinished one with none just means nothing has come yet.
bool WServerTestClient::Fill() {
  std::array<std::uint8_t, 65536> buffer;
  const platform::Transfer received = socket_.Receive(buffer);
  if (received.broken() ||
      (received.status == platform::TransferStatus::kDone && received.count == 0)) {
    closed_ = true;
    // A closed socket stays readable and would keep waking the task.
    wake_.AttachSocket(-1);
    return true;
  }
  in_.append(AsText(ByteSpan(buffer).first(received.count)));
  return false;
}

SMLnode WServerTestClient::Read() {
  SMLnode reply;
  if (!binary_) {
    // What a pass read is looked at at once: the socket may have nothing more to wake the wait.
    WaitUntil(
        [&] {
          const bool closed = Fill();
          return in_.find(kTextEnd) != std::string::npos || closed;
        },
        kPatienceMs, Urgency::kAllTasks, "test client reading");
    const std::size_t end = in_.find(kTextEnd);
    // The buffer decides, not `closed_`: a reply that came whole before the close is still
    // returned.
    if (end == std::string::npos) return reply;
    static_cast<void>(reply.ParseString(in_.substr(0, end)));
    // The end mark goes too, and what follows it stays for the next Read.
    in_.erase(0, end + 1);
    return reply;
  }
  // A frame is an eight-byte head, magic and length, then the body: a length of 100 needs 108
  // bytes. The first check keeps the length from being read out of half a head.
  const auto whole = [&] {
    if (in_.size() < 8) return false;
    ByteReader head(AsBytes(in_));
    head.U32();
    return in_.size() >= 8 + head.U32();
  };
  WaitUntil(
      [&] {
        const bool closed = Fill();
        return whole() || closed;
      },
      kPatienceMs, Urgency::kAllTasks, "test client reading");
  if (!whole()) return reply;
  ByteReader head(AsBytes(in_));
  const std::uint32_t magic = head.U32();
  const std::uint32_t length = head.U32();
  if (magic != kFrameMagic) return reply;
  static_cast<void>(reply.Parse(AsBytes(in_).subspan(8, length)));
  in_.erase(0, 8 + length);
  return reply;
}

// The length counts the body without the head. Text has no length and ends in the byte 0x03
// instead.
std::string WServerTestClient::Framed(const SMLnode& request, bool binary) {
  if (!binary) return request.Serialize(SmlForm::kTagText) + kTextEnd;
  const std::string body = request.Serialize(SmlForm::kBinary);
  ByteWriter head;
  head.U32(kFrameMagic).U32(static_cast<std::uint32_t>(body.size()));
  return std::string(AsText(head.bytes())) + body;
}

SMLnode WServerTestClient::CallWith(int object, std::string_view method,
                                    const std::vector<SMLnode>& pars) {
  SMLnode request("msg");
  SMLnode& data = request.AddElement("data");
  data.AddInt("object", object);
  data.AddText("method", method);
  SMLnode& list = data.AddElement("pars");
  for (const SMLnode& par : pars) list.AddChild(par);
  Send(Framed(request, binary_));
  return Read();
}

SMLnode WServerTestClient::Call(int object, std::string_view method,
                                const std::vector<std::string>& pars) {
  std::vector<SMLnode> nodes;
  for (const std::string& par : pars) {
    SMLnode leaf("p");
    leaf.SetText(par);
    nodes.push_back(std::move(leaf));
  }
  return CallWith(object, method, nodes);
}

std::string WServerTestClient::Request(int object, std::string_view method,
                                       const std::vector<std::string>& pars) {
  SMLnode request("msg");
  SMLnode& data = request.AddElement("data");
  data.AddInt("object", object);
  data.AddText("method", method);
  SMLnode& list = data.AddElement("pars");
  for (const std::string& par : pars) list.AddText("p", par);
  return Framed(request, false);
}

// Bytes not yet read make this false even after a close, so expected replies must be read first.
// It is also false when the wait runs out.
bool WServerTestClient::ClosedByServer() {
  WaitUntil(
      [&] {
        const bool closed = Fill();
        return closed || !in_.empty();
      },
      kPatienceMs, Urgency::kAllTasks, "test client closing");
  return closed_ && in_.empty();
}

// -99 stands for a reply without a status, such as the empty node that Read returns when nothing
// came.
int ReplyStatus(const SMLnode& reply) { return reply.GetInt("data.status", -99); }
std::string ReplyResult(const SMLnode& reply) { return reply.GetText("data.result"); }
