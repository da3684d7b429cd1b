#include "interfaces/http_server.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <list>

#include "core/clock.h"
#include "core/compression.h"
#include "core/digest.h"
#include "core/encoding.h"
#include "core/file.h"
#include "core/log.h"
#include "core/login_throttle.h"
#include "core/peer_log.h"
#include "core/settings.h"
#include "core/text.h"
#include "interfaces/web_downloads.h"
#include "interfaces/xmlrpc.h"
#include "platform/disk.h"

namespace {

constexpr int kDefaultPort = 8080;
constexpr std::size_t kReceiveSize = 16384;
constexpr int kSendPeriodMs = 10;
constexpr std::size_t kLoggedOutput = 512;
// What a response's status line and fields take, besides its body, as a connection's share counts
// it.
constexpr std::size_t kResponseHeadAllowance = 512;

struct Server {
  bool running = false;
  platform::Socket listener;
  SchedulerTask listen_task;
  std::unique_ptr<TcpBudget> budget;
  LoginThrottle throttle{"HTTP", LogClass::kHttp};
  std::string expected_authorization;
  std::string document_root;
  std::string default_document;
  bool compression = true;
  std::list<std::unique_ptr<HTTP_client>> clients;
  // Requests being handled. A handler's waits run the server's tasks, so while one runs no
  // connection is read: requests are handled one at a time, each to its end.
  int dispatching = 0;
};

Server& server() {
  static Server instance;
  return instance;
}

bool ReceiveStep(HTTP_client& client);
bool SendStep(HTTP_client& client, bool may_destroy);

void DestroyClient(HTTP_client& client) {
  client.receive_task.Remove();
  client.send_task.Remove();
  client.socket = {};
  // The object goes last: this may run inside one of its tasks, which touch it no more.
  server().clients.remove_if([&](const auto& held) { return held.get() == &client; });
}

// A connection that has completed no request for a minute goes, unless a handler is at work: then
// no connection is read.
void DropOverdue(HTTP_client& client) {
  if (client.dispatching > 0 || server().dispatching > 0) {
    client.allowance->Renew();
    return;
  }
  DestroyClient(client);
}

bool AcceptStep() {
  platform::Socket accepted = server().listener.Accept();
  if (!accepted) return false;
  // Taken from the queue and closed, so that the listener does not stay ready for nothing.
  if (!server().budget->MayAccept()) return true;
  const platform::IpAddress from = RemoteAddress(accepted);
  LogFromPeer(LogClass::kHttp, 1, "Client connect", from, "Client connect. Handle: %d",
              accepted.descriptor());
  auto created = std::make_unique<HTTP_client>();
  HTTP_client& client = *created;
  client.socket = std::move(accepted);
  client.from = from;
  client.socket.SetNoDelay(true);
  client.allowance =
      std::make_unique<TcpAllowance>(*server().budget, from, [&client] { DropOverdue(client); });
  client.send_task = SchedulerTask(
      "HTTP client send data", [&client] { return SendStep(client, true); }, TaskFlag::kUrgent);
  client.receive_task = SchedulerTask(
      "HTTP client data process", [&client] { return ReceiveStep(client); }, TaskFlag::kUrgent);
  if (server().dispatching == 0) client.receive_task.AttachSocket(client.socket.descriptor());
  server().clients.push_back(std::move(created));
  return true;
}

// Stops or starts reading every connection that is still open.
void ListenToClients(bool listen) {
  for (const auto& client : server().clients) {
    if (!listen) {
      client->receive_task.AttachSocket(-1);
    } else if (client->state != HttpClientState::kClosing) {
      client->receive_task.AttachSocket(client->socket.descriptor());
    }
  }
}

// Brings the connection's share up to date with what it holds: the body announced and what it is
// owed. False, and the share as it was, when that is more than its limits allow.
[[nodiscard]] bool Account(HTTP_client& client) {
  std::size_t wanted = client.body_length + client.send_buffer.size();
  for (const auto& message : client.queue) wanted += message->body.size() + kResponseHeadAllowance;
  const std::size_t held = client.allowance->held();
  if (wanted > held) return client.allowance->Hold(wanted - held);
  client.allowance->Release(held - wanted);
  return true;
}

// Drops what the connection was owed and ends it, from wherever this is called.
void Abandon(HTTP_client& client) {
  client.queue.clear();
  client.send_buffer.clear();
  client.sent = 0;
  client.body_length = 0;
  (void)Account(client);
  client.state = HttpClientState::kClosing;
  if (client.dispatching > 0) client.close_after_dispatch = true;
  client.receive_task.AttachSocket(-1);
  client.send_task.SetPeriod(kSendPeriodMs);
}

// Every request carries the login, and each one that carries one counts as a try of its address:
// after a few wrong ones its answers wait. One without any, as a browser's first, guesses nothing.
bool AdmitLogin(HTTP_client& client) {
  if (!client.request.HasField("Authorization")) return false;
  const bool passed = HttpAuthorizationMatches(client.request.Field("Authorization"),
                                               server().expected_authorization);
  const std::optional<platform::Endpoint> remote = client.socket.RemoteEndpoint();
  if (!remote) return passed;
  LoginThrottle& throttle = server().throttle;
  client.hold_until_ms = std::max(client.hold_until_ms, throttle.AnswerAt(remote->address));
  if (passed) {
    throttle.Passed(remote->address);
  } else {
    throttle.Failed(remote->address);
  }
  return passed;
}

// The field's value with the Authorization value hidden.
std::string LoggedValue(const SMLnode& field) {
  return field.IsNamed("Authorization") ? std::string(field.Text().size(), '*') : field.Text();
}

void Compress(const HTTP_message& request, HTTP_message& response) {
  if (response.body.empty()) return;
  const std::string type = response.Field("content-type");
  if (type.find("text/") == std::string::npos && type.find("image/bmp") == std::string::npos) {
    return;
  }
  const std::string accepted = request.Field("accept-encoding");
  Bytes packed;
  std::string_view encoding;
  if (accepted.find("gzip") != std::string::npos) {
    packed = GzipCompressBuffer(AsBytes(response.body));
    encoding = "gzip";
  } else if (accepted.find("deflate") != std::string::npos) {
    packed = ZlibCompressBuffer(AsBytes(response.body));
    encoding = "deflate";
  } else {
    return;
  }
  if (packed.empty()) return;
  response.body.assign(AsText(packed));
  response.AddField("Content-Encoding", encoding);
}

// Whether the file stays under the root once every symbolic link is followed, so that a link
// under the root leads nobody out of it. A file that is not there yet, as a PUT makes it, counts by
// its folder; a link that leads nowhere is refused, as writing through it could make a file
// anywhere.
bool StaysUnderRoot(const std::string& root, const std::string& path) {
  const std::optional<std::string> real_root = platform::ResolvedPath(root);
  // Without a root there is nothing under it to reach, unless it is a link that leads nowhere.
  if (!real_root) return !platform::IsSymbolicLink(root);
  std::optional<std::string> real = platform::ResolvedPath(path);
  if (!real) {
    if (platform::IsSymbolicLink(path)) return false;
    real = platform::ResolvedPath(platform::ParentFolder(path));
    // No folder of that name: there is nothing to reach.
    if (!real) return true;
  }
  return *real == *real_root || real->starts_with(*real_root + "/");
}

int ServeStaticFile(HTTP_client& client, const HTTP_message& request, HTTP_message& response) {
  if (HttpServeSaftPage(client, request, response)) return 0;
  const std::string path =
      HttpStaticPath(server().document_root, request.Uri(), server().default_document);
  if (path.empty() || !StaysUnderRoot(server().document_root, path)) return -403;
  switch (request.method) {
    case HttpMethod::kOptions:
    case HttpMethod::kTrace: return -501;
    case HttpMethod::kPut: {
      File file(path, FileMode::kCreate);
      if (!file.is_open()) return -400;
      if (!file.Write(AsBytes(request.body)) || !file.Commit()) return -400;
      response.SetStatus(200);
      return 0;
    }
    case HttpMethod::kDelete:
      if (!NetRemoveFile(path)) return -400;
      response.SetStatus(200);
      return 0;
    default: {
      response.SetStatus(200);
      response.SetCacheControl(false);
      response.SetContentTypeForPath(path);
      File file(path, FileMode::kRead);
      if (!file.is_open()) return -404;
      std::optional<std::string> contents = ReadWholeFile(path);
      if (!contents) return -404;
      response.body = std::move(*contents);
      return 0;
    }
  }
}

int Route(HTTP_client& client, const HTTP_message& request,
          std::unique_ptr<HTTP_message>& response) {
  const std::string uri = request.Uri();
  if (uri.size() == 5 && StartsWithIgnoringCase(uri, "/RPC")) {
    return XmlRpcHandleRequest(client, request, *response, uri[4] - '0');
  }
  if (StartsWithIgnoringCase(uri, "/_internal/")) {
    return HttpServeInternalBitmap(client, request, *response);
  }
  if (uri.starts_with("/saf-t/generate.zip?")) return HttpServeSaftZip(client, request, response);
  if (uri.starts_with("/walletpt/callback")) return HttpWalletCallback(client, request, *response);
  return ServeStaticFile(client, request, *response);
}

void Dispatch(HTTP_client& client) {
  const HTTP_message& request = client.request;
  if (IsLogging(LogClass::kHttp, 4)) {
    LogMessage(LogClass::kHttp, 3, "request received: %s, uri '%s'", HttpMethodName(request.method),
               request.Uri());
    for (const SMLnode& field : request.header) {
      LogMessage(LogClass::kHttp, 4, "  %s: %s", field.name(), LoggedValue(field));
    }
  }
  if ((request.method == HttpMethod::kPut || request.method == HttpMethod::kPost) &&
      request.body.empty()) {
    HttpSendErrorResponse(client, 411);
    return;
  }
  if (request.method == HttpMethod::kOptions ||
      request.Field("media-Type").find("multipart") != std::string::npos) {
    HttpSendErrorResponse(client, 501);
    return;
  }
  auto response = std::make_unique<HTTP_message>();
  const int result = Route(client, request, response);
  if (result == kHttpResponseQueued) return;
  if (result < 0) {
    HttpSendErrorResponse(client, -result);
    return;
  }
  if (server().compression) Compress(request, *response);
  response->SetContentLength();
  // A HEAD request is answered without the body, whose length still shows.
  response->method = request.method;
  HttpQueueResponse(client, std::move(response));
}

// Takes the text up to the separator off the front; empty when the separator is missing.
std::optional<std::string_view> TakeUntil(std::string_view& text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view taken = text.substr(0, at);
  text.remove_prefix(at + 1);
  return taken;
}

std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && text.front() >= 1 && text.front() <= 32) text.remove_prefix(1);
  while (!text.empty() && text.back() >= 1 && text.back() <= 32) text.remove_suffix(1);
  return text;
}

// The head's status: 0 when it was read, else the error to answer before the connection ends.
int ParseHead(HTTP_client& client) {
  HTTP_message& request = client.request;
  request.header.Clear();
  request.header.SetName("header");
  request.request = true;
  // Until the request line is read, an answer is for no method, and carries its body.
  request.method = HttpMethod::kNone;
  std::string_view text = client.head;
  const auto method = TakeUntil(text, ' ');
  const auto uri = method ? TakeUntil(text, ' ') : std::nullopt;
  const auto version = uri ? TakeUntil(text, '\n') : std::nullopt;
  if (!version) return 405;
  request.method = HttpMethodOfToken(*method);
  if (request.method == HttpMethod::kNone) return 405;
  request.AddField("URI", *uri);
  for (;;) {
    auto line = TakeUntil(text, '\n');
    if (!line) break;
    if (line->ends_with('\r')) line->remove_suffix(1);
    if (line->empty()) break;
    const std::size_t colon = line->find(':');
    if (colon == std::string_view::npos) return 405;
    request.AddField(line->substr(0, colon), TrimControls(line->substr(colon + 1)));
  }
  if (!version->starts_with("HTTP/1.1") && !version->starts_with("HTTP/1.0")) return 505;
  return 0;
}

// The announced body length; empty for one that is not a number from 0 to the limit, that is
// announced twice, or that a transfer coding would give instead: bodies are read by their length
// only, so a body in chunks would be taken for the next request.
std::optional<std::int64_t> BodyLength(const HTTP_message& request) {
  int lengths = 0;
  for (const SMLnode& field : request.header) {
    if (field.IsNamed("transfer-Encoding")) return std::nullopt;
    lengths += field.IsNamed("content-Length") ? 1 : 0;
  }
  if (lengths > 1) return std::nullopt;
  const std::string text(TrimControls(request.Field("content-Length", "0")));
  std::int64_t length = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), length);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (length < 0 || length > kHttpMaxBodyLength) return std::nullopt;
  return length;
}

bool WantsKeepAlive(const HTTP_message& request) {
  const std::string connection = request.Field("connection", "Close");
  return EqualsIgnoringCase(connection, "Keep-Alive") ||
         connection.find("Keep-Alive") != std::string::npos;
}

// Works through a block of received bytes; true when the connection is to end.
bool Parse(HTTP_client& client, std::string_view bytes) {
  // The answer says that the connection ends with it.
  const auto refuse = [&client](int code) {
    client.state = HttpClientState::kClosing;
    HttpSendErrorResponse(client, code);
    return true;
  };
  while (!bytes.empty() || client.state == HttpClientState::kComplete) {
    switch (client.state) {
      case HttpClientState::kClosing: return false;
      case HttpClientState::kHead: {
        const std::size_t line_end = bytes.find('\n');
        const std::size_t taken = line_end == std::string_view::npos ? bytes.size() : line_end + 1;
        if (client.head.size() + taken >= kHttpHeadBufferSize) {
          // The head as a whole is too large, whatever its request line holds.
          return refuse(431);
        }
        client.head.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (!client.head.ends_with("\r\n\r\n") && !client.head.ends_with("\n\n")) break;
        const int refused = ParseHead(client);
        client.head.clear();
        if (refused != 0) {
          return refuse(refused);
        }
        // No byte of a body is taken in before its login passed.
        if (!AdmitLogin(client)) {
          return refuse(401);
        }
        const std::optional<std::int64_t> length = BodyLength(client.request);
        if (!length) {
          return refuse(400);
        }
        // The body grows as its bytes come, but the whole of it is counted against the limits
        // now, so that bodies announced together cannot pass them.
        client.request.body.clear();
        client.body_length = static_cast<std::size_t>(*length);
        if (!Account(client)) {
          LogMessage(LogClass::kHttp, 1, "Too much is held: a body of %d bytes is refused",
                     static_cast<int>(*length));
          client.body_length = 0;
          return refuse(503);
        }
        client.state = *length == 0 ? HttpClientState::kComplete : HttpClientState::kBody;
        break;
      }
      case HttpClientState::kBody: {
        const std::size_t missing = client.body_length - client.request.body.size();
        const std::size_t taken = std::min(missing, bytes.size());
        client.request.body.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (client.request.body.size() == client.body_length) {
          client.state = HttpClientState::kComplete;
        }
        break;
      }
      case HttpClientState::kComplete: {
        ++client.dispatching;
        if (server().dispatching++ == 0) ListenToClients(false);
        Dispatch(client);
        --client.dispatching;
        if (--server().dispatching == 0) ListenToClients(true);
        client.allowance->Renew();
        client.request.body.clear();
        client.body_length = 0;
        (void)Account(client);
        if (client.close_after_dispatch || !WantsKeepAlive(client.request)) return true;
        client.state = HttpClientState::kHead;
        client.request.Clear();
        client.request.method = HttpMethod::kNone;
        break;
      }
    }
  }
  return false;
}

bool ReceiveStep(HTTP_client& client) {
  if (client.dispatching > 0 || server().dispatching > 0) return false;
  std::array<std::uint8_t, kReceiveSize> buffer;
  const platform::Transfer received = client.socket.Receive(buffer);
  if (received.status == platform::TransferStatus::kWouldBlock) return false;
  if (received.status == platform::TransferStatus::kFailed) {
    // The peer is gone: what it was owed cannot reach it.
    client.queue.clear();
    client.send_buffer.clear();
    HttpCloseClient(client);
    return true;
  }
  if (received.broken() || received.count == 0) {
    // The peer sends no more; what it asked for still goes out.
    HttpCloseClient(client);
    return true;
  }
  LogMessage(LogClass::kHttp, 4, "data received: handle %d, len %d", client.socket.descriptor(),
             static_cast<int>(received.count));
  if (Parse(client, AsText(ByteSpan(buffer).first(received.count)))) HttpCloseClient(client);
  return true;
}

// Puts the next message, or the next chunk of a stream, into the send buffer; false when there is
// nothing to send yet.
bool FillSendBuffer(HTTP_client& client) {
  HTTP_message& next = *client.queue.front();
  if (next.stream) return HttpProduceChunk(client, next) != 0;
  client.send_buffer = next.Serialize(next.method != HttpMethod::kHead);
  client.sent = 0;
  client.queue.pop_front();
  // The head's true size may differ a little from its allowance; the body is counted either way.
  (void)Account(client);
  return true;
}

// One run of the sender. Without `may_destroy` (when called from inside a handler or the parser)
// a connection that is to end is left for the send task to destroy.
bool SendStep(HTTP_client& client, bool may_destroy) {
  const bool owed = !client.send_buffer.empty() || !client.queue.empty();
  if (owed && MillisecondClock() < client.hold_until_ms) {
    client.send_task.SetPeriod(kSendPeriodMs);
    return false;
  }
  if (client.send_buffer.empty()) {
    if (client.queue.empty()) {
      client.send_task.SetPeriod(0);
      if (client.state == HttpClientState::kClosing && client.dispatching == 0) {
        if (!may_destroy) {
          client.send_task.SetPeriod(kSendPeriodMs);
          return false;
        }
        DestroyClient(client);
        return true;
      }
      return false;
    }
    if (!FillSendBuffer(client)) return false;
    if (client.send_buffer.empty()) return true;
  }
  if (IsLogging(LogClass::kHttp, 4)) {
    LogMessage(LogClass::kHttp, 4, "  data produced (len %d): %s",
               static_cast<int>(client.send_buffer.size()),
               std::string_view(client.send_buffer).substr(0, kLoggedOutput));
  }
  const platform::Transfer transfer =
      client.socket.Send(AsBytes(std::string_view(client.send_buffer).substr(client.sent)));
  LogMessage(LogClass::kHttp, 4, "data sent, handle %d, size %d", client.socket.descriptor(),
             static_cast<int>(transfer.count));
  if (transfer.status == platform::TransferStatus::kWouldBlock) return false;
  if (transfer.broken()) {
    // A dead peer takes nothing more: drop what it was owed and end the connection.
    Abandon(client);
    return true;
  }
  client.sent += transfer.count;
  // A client that takes what it asked for is no idle one, however long that takes.
  if (transfer.count > 0) client.allowance->Renew();
  if (client.sent >= client.send_buffer.size()) {
    client.send_buffer.clear();
    client.sent = 0;
    (void)Account(client);
  }
  return true;
}

}  // namespace

std::string HttpExpectedAuthorization(std::string_view user, std::string_view password) {
  std::string encoded = Base64Encode(std::string(user) + ":" + std::string(password));
  while (encoded.ends_with('=')) encoded.pop_back();
  return "Basic " + encoded;
}

bool HttpAuthorizationMatches(std::string_view value, std::string_view expected) {
  if (expected.empty()) return false;
  while (value.ends_with('=')) value.remove_suffix(1);
  return SameSecret(value, expected);
}

std::string HttpStaticPath(std::string_view root, std::string_view uri,
                           std::string_view default_document) {
  if (uri.find(':') != std::string_view::npos) return {};
  for (const std::string& piece : Split(ReplaceAll(uri, "\\", "/"), '/')) {
    if (piece == "..") return {};
  }
  std::string path = std::string(root) + std::string(uri);
  if (path.ends_with('/')) path += default_document;
  return path;
}

void HttpServerStart() {
  Server& state = server();
  if (state.running || ProgramSettings.GetInt("DisableHTTP") != 0) return;
  const auto setting = [](std::string_view key, std::string_view fallback) {
    return ProgramSettings.Exists(key) ? ProgramSettings.GetString(key) : std::string(fallback);
  };
  const int port =
      ProgramSettings.Exists("HTTP_port") ? ProgramSettings.GetInt("HTTP_port") : kDefaultPort;
  state.document_root = setting("HTTP_DocumentRoot", "www");
  state.default_document = setting("HTTP_DefaultDocument", "index.html");
  state.compression = !ProgramSettings.Exists("HTTP_Compression") ||
                      ProgramSettings.GetInt("HTTP_Compression") != 0;
  const std::string user = ProgramSettings.GetString("HTTP_username");
  const std::string password = ProgramSettings.GetString("HTTP_password");
  // Without a whole login nothing can be authorised.
  state.expected_authorization =
      user.empty() || password.empty() ? std::string() : HttpExpectedAuthorization(user, password);
  state.listener = platform::Socket::Listen({platform::kAnyAddress, port});
  if (!state.listener) {
    LogMessage(LogClass::kHttp, 1, "Error: port %d already in use", port);
    return;
  }
  LogMessage(LogClass::kHttp, 1, "Gastrel integrated HTTP server started");
  state.budget = std::make_unique<TcpBudget>("HTTP", kHttpLimits);
  state.throttle = LoginThrottle("HTTP", LogClass::kHttp);
  state.listen_task = SchedulerTask("HTTP server listen", AcceptStep, TaskFlag::kUrgent);
  state.listen_task.AttachSocket(state.listener.descriptor());
  state.running = true;
}

void HttpServerStop() {
  Server& state = server();
  if (!state.running) return;
  state.listen_task.Remove();
  state.clients.clear();
  state.budget.reset();
  state.listener = {};
  LogMessage(LogClass::kHttp, 1, "Gastrel integrated HTTP server stopped");
  state.running = false;
}

bool HttpServerRunning() { return server().running; }

int HttpServerPort() { return server().running ? server().listener.LocalEndpoint().port : 0; }

int HttpClientCount() { return static_cast<int>(server().clients.size()); }

void HttpQueueResponse(HTTP_client& client, std::unique_ptr<HTTP_message> message) {
  // Every answer says whether the connection stays for the next request.
  if (SMLnode* connection = message->header.FindChild("Connection")) {
    const bool keeps = client.state != HttpClientState::kClosing && !client.close_after_dispatch &&
                       WantsKeepAlive(client.request);
    connection->SetText(keeps ? "Keep-Alive" : "close");
  }
  client.queue.push_back(std::move(message));
  if (!Account(client)) {
    // More than a connection may be owed: it asks without reading the answers.
    LogMessage(LogClass::kHttp, 1, "Client owed too much, disconnected. Handle: %d",
               client.socket.descriptor());
    Abandon(client);
    return;
  }
  HttpKickSender(client);
}

void HttpKickSender(HTTP_client& client) {
  SendStep(client, false);
  if (!client.send_buffer.empty() || !client.queue.empty()) {
    client.send_task.SetPeriod(kSendPeriodMs);
  }
}

void HttpSendErrorResponse(HTTP_client& client, int code) {
  auto response = std::make_unique<HTTP_message>();
  response->SetStatus(code);
  if (code == 401) response->AddField("WWW-Authenticate", "Basic realm=\"Gastrel\"");
  const std::string_view text = HttpStatusText(code);
  response->body = Format("<html><head><title>%s</title></head><body>Error %d: %s</body></html>",
                          text, code, text);
  response->SetContentLength();
  // A HEAD request is answered without the page, as every answer to it is.
  response->method = client.request.method;
  HttpQueueResponse(client, std::move(response));
}

void HttpCloseClient(HTTP_client& client) {
  LogFromPeer(LogClass::kHttp, 1, "Client disconnect", client.from, "Client disconnect. Handle: %d",
              client.socket.descriptor());
  client.state = HttpClientState::kClosing;
  if (!client.queue.empty() || !client.send_buffer.empty() || client.dispatching > 0) {
    if (client.dispatching > 0) client.close_after_dispatch = true;
    // Nothing more is read; the sender ends the connection once everything has gone.
    client.receive_task.AttachSocket(-1);
    client.send_task.SetPeriod(kSendPeriodMs);
    return;
  }
  DestroyClient(client);
}
