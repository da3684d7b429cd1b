#pragma once

// The terminal's own HTTP/1.1 server: XML-RPC, downloads and the files under a document root.
// Every request must carry the Basic login of the settings HTTP_username and HTTP_password;
// without both nothing is served. It runs on the scheduler: one listening task and, for each
// connection, a receiving and a sending task, all urgent, so that a terminal with a dialog open
// still answers.
//
// Settings (gastrel.ini): DisableHTTP, HTTP_port (8080; 0 takes a free port), HTTP_DocumentRoot
// ("www"), HTTP_DefaultDocument ("index.html"), HTTP_Compression (1), HTTP_username and
// HTTP_password.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>

#include "core/scheduler.h"
#include "core/tcp_socket.h"
#include "interfaces/http_message.h"
#include "platform/socket.h"

// The largest body that a request may announce; a larger one, or a negative one, is refused.
inline constexpr std::int64_t kHttpMaxBodyLength = 64 << 20;
// The connections that the server holds at once, and what they hold: one connection a body of the
// largest size and what it is owed, all of them together about two of those.
inline constexpr TcpLimits kHttpLimits = {.connections = 64,
                                          .connection_bytes = (kHttpMaxBodyLength * 3) / 2,
                                          .total_bytes = kHttpMaxBodyLength * 2,
                                          .request_patience = 60 * kTicksPerSecond};
// The most that a request's head may hold.
inline constexpr std::size_t kHttpHeadBufferSize = 8192;

enum class HttpClientState { kHead = 0, kBody = 1, kComplete = 2, kClosing = 3 };

struct HTTP_client {
  HttpClientState state = HttpClientState::kHead;
  std::string head;
  HTTP_message request;
  std::size_t body_length = 0;
  platform::Socket socket;
  platform::IpAddress from = platform::kAnyAddress;
  // Sent first in, first out.
  std::deque<std::unique_ptr<HTTP_message>> queue;
  std::string send_buffer;
  std::size_t sent = 0;
  SchedulerTask receive_task;
  SchedulerTask send_task;
  // While a request is handled the connection is neither read nor destroyed: a handler's wait
  // must not see the next request, nor lose the connection under it.
  int dispatching = 0;
  bool close_after_dispatch = false;
  // Its share of the server's limits: the body announced and what is owed count against it.
  std::unique_ptr<TcpAllowance> allowance;
  // Nothing is sent before this moment of the millisecond clock, while its address guesses
  // passwords.
  std::int64_t hold_until_ms = 0;
};

// What a route handler answers besides 0 (the response is filled) or a negative status.
inline constexpr int kHttpResponseQueued = 1;

void HttpServerStart();
void HttpServerStop();
bool HttpServerRunning();
// The port listened on; 0 when stopped.
int HttpServerPort();
int HttpClientCount();

void HttpQueueResponse(HTTP_client& client, std::unique_ptr<HTTP_message> message);
void HttpKickSender(HTTP_client& client);
void HttpSendErrorResponse(HTTP_client& client, int code);
// Ends the connection once what is queued has gone.
void HttpCloseClient(HTTP_client& client);

// The expected Authorization value of a login: "Basic " and its base64 text without padding.
std::string HttpExpectedAuthorization(std::string_view user, std::string_view password);
// The whole value must match, whatever '=' padding follows; compared in constant time.
bool HttpAuthorizationMatches(std::string_view value, std::string_view expected);
// The file of a URI under the root, the default document for one that ends with '/'; empty for
// one that leaves the root or names a drive or device.
std::string HttpStaticPath(std::string_view root, std::string_view uri,
                           std::string_view default_document);
