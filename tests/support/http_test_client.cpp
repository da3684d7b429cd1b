/*
 * Plays an HTTP client over a loopback socket, without blocking the server that may share its
 * thread. Received bytes collect in one buffer, filled both by a scheduler task and by the waits
 * themselves, and the reading methods take lines, heads and bodies off its front. Each wait ends
 * when its data is there, when the connection ends or when patience runs out, so a reader may
 * return less than was asked for.
 */
#include "support/http_test_client.h"

#include <array>

#include "core/bytes.h"
#include "core/encoding.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/text.h"

namespace {

constexpr int kPatienceMs = 20'000;

}  // namespace

std::string UseHttpTestLogin() {
  ProgramSettings.SetString("HTTP_port", "0");
  ProgramSettings.SetString("HTTP_username", "u");
  ProgramSettings.SetString("HTTP_password", "p");
  return "Basic " + Base64Encode("u:p");
}

std::string HttpTestResponse::Field(std::string_view name) const {
  // The first field of that name wins, and lines without a colon, such as the status line, are
  // passed over.
  for (const std::string& line : SplitLines(head)) {
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && EqualsIgnoringCase(line.substr(0, colon), name)) {
      return StrTrim(line.substr(colon + 1));
    }
  }
  return {};
}

HttpTestClient::HttpTestClient(int port, Urgency urgency)
    : urgency_(urgency), socket_(platform::Socket::Connect({platform::kLoopbackAddress, port})) {
  socket_.AwaitConnection(kPatienceMs);
  // Reads what comes, so that a connection the server ended does not keep the waits busy.
  wake_ = SchedulerTask(
      "HTTP test client",
      [this] {
        const std::size_t before = in_.size();
        const bool was_closed = closed_;
        Fill();
        // Reports work only when bytes came or the connection ended, so an idle poll does not
        // count as activity.
        return in_.size() != before || closed_ != was_closed;
      },
      TaskFlag::kUrgent);
  wake_.AttachSocket(socket_.descriptor());
}

bool HttpTestClient::Send(std::string_view bytes) {
  std::size_t sent = 0;
  return WaitUntil(
             [&] {
               const platform::Transfer transfer = socket_.Send(AsBytes(bytes.substr(sent)));
               // A broken connection ends the wait at once; the comparison after the wait then
               // turns it into false.
               if (transfer.broken()) return true;
               sent += transfer.count;
               return sent == bytes.size();
             },
             kPatienceMs, urgency_, "test client sending") &&
         sent == bytes.size();
}

// True means that the connection has ended, not that bytes came. That lets the waits use it as
// their second condition, to stop when nothing more can arrive.
bool HttpTestClient::Fill() {
  std::array<std::uint8_t, 65536> buffer;
  const platform::Transfer received = socket_.Receive(buffer);
  if (received.broken() ||
      (received.status == platform::TransferStatus::kDone && received.count == 0)) {
    closed_ = true;
    // An ended socket stays readable, so it is detached to keep it from waking the scheduler again
    // and again.
    wake_.AttachSocket(-1);
    return true;
  }
  in_.append(AsText(ByteSpan(buffer).first(received.count)));
  return false;
}

bool HttpTestClient::Want(std::size_t count) {
  WaitUntil([&] { return in_.size() >= count || Fill(); }, kPatienceMs, urgency_,
            "test client reading");
  return in_.size() >= count;
}

std::string HttpTestClient::Take(std::size_t count) {
  Want(count);
  std::string taken = in_.substr(0, count);
  in_.erase(0, taken.size());
  return taken;
}

std::string HttpTestClient::TakeLine() {
  WaitUntil([&] { return in_.find("\r\n") != std::string::npos || Fill(); }, kPatienceMs, urgency_,
            "test client reading a line");
  const std::size_t end = in_.find("\r\n");
  // Without a line end, what is left is handed over as the last line.
  if (end == std::string::npos) return Take(in_.size());
  std::string line = in_.substr(0, end);
  in_.erase(0, end + 2);
  return line;
}

HttpTestResponse HttpTestClient::Read(bool head_request) {
  HttpTestResponse response;
  WaitUntil([&] { return in_.find("\r\n\r\n") != std::string::npos || Fill(); }, kPatienceMs,
            urgency_, "test client reading a head");
  const std::size_t end = in_.find("\r\n\r\n");
  if (end == std::string::npos) return response;
  // The head keeps the line end of its last field, while the blank line after it is dropped from
  // the buffer.
  response.head = in_.substr(0, end + 2);
  in_.erase(0, end + 4);
  response.status = ParseInt(response.head.substr(response.head.find(' ') + 1));
  // A HEAD response may announce a length although no body follows, so waiting for one would use
  // up the patience.
  if (head_request) return response;
  if (response.Field("Transfer-Encoding") == "chunked") {
    for (;;) {
      // Sizes are hexadecimal: "1a" is 26. The leading 0 makes an empty line, as a lost connection
      // gives, read as size 0 and end the loop, where std::stoul would throw.
      const std::size_t size = std::stoul("0" + TakeLine(), nullptr, 16);
      if (size == 0) {
        TakeLine();
        break;
      }
      response.body += Take(size);
      // Takes the line end that follows the chunk's bytes and is not counted in its size.
      TakeLine();
      if (closed_ && in_.empty()) break;
    }
    return response;
  }
  response.body = Take(static_cast<std::size_t>(ParseInt64(response.Field("Content-Length"))));
  return response;
}

bool HttpTestClient::EndedByServer() {
  if (!closed_) Fill();
  return closed_;
}

bool HttpTestClient::ClosedByServer() {
  // Any unread byte ends the wait too and makes the answer false, so the responses must be read
  // before this is asked.
  WaitUntil([&] { return Fill() || !in_.empty(); }, kPatienceMs, urgency_, "test client closing");
  return closed_ && in_.empty();
}

std::string HttpTestClient::Request(std::string_view method, std::string_view uri,
                                    std::string_view authorization, std::string_view fields,
                                    std::string_view body) {
  std::string text = std::string(method) + " " + std::string(uri) + " HTTP/1.1\r\n";
  if (!authorization.empty()) text += "Authorization: " + std::string(authorization) + "\r\n";
  text += fields;
  // The length is announced only for a body, so a request without one carries no Content-Length
  // unless the fields give it.
  if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return text + "\r\n" + std::string(body);
}
