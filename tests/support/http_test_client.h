#pragma once

// An HTTP client that a test scripts byte by byte, on one connection. Its waits run the
// scheduler, so the server may be in the same process.

#include <map>
#include <string>
#include <string_view>

#include "core/scheduler.h"
#include "platform/socket.h"

struct HttpTestResponse {
  int status = 0;  // 0 when no whole head came.
  std::string head;
  std::string body;  // Chunks joined when the body was chunked.

  // Names ignore case; empty when absent.
  std::string Field(std::string_view name) const;
};

// Sets the server's settings to any free port and the login u:p; answers the Authorization value
// that the login sends.
std::string UseHttpTestLogin();

class HttpTestClient {
 public:
  // With kUrgentOnly its waits run only urgent tasks, as the waits of an open dialog do.
  explicit HttpTestClient(int port, Urgency urgency = Urgency::kAllTasks);

  // False when the server stopped taking bytes.
  bool Send(std::string_view bytes);
  // The next response; a HEAD request's carries no body.
  HttpTestResponse Read(bool head_request = false);
  // Whether the server ended the connection after what was read.
  bool ClosedByServer();
  // Whether the server has ended the connection by now; nothing is waited for.
  bool EndedByServer();

  // A request with the login and the given fields, each "Name: value\r\n".
  static std::string Request(std::string_view method, std::string_view uri,
                             std::string_view authorization, std::string_view fields = {},
                             std::string_view body = {});

 private:
  bool Fill();
  bool Want(std::size_t count);
  std::string Take(std::size_t count);
  std::string TakeLine();

  Urgency urgency_;
  platform::Socket socket_;
  // Wakes the waits when the server's bytes come.
  SchedulerTask wake_;
  std::string in_;
  bool closed_ = false;
};
