#pragma once

// A client of the object server that a test scripts, on one connection, in the text framing unless
// it opens in the binary one. Its waits run the scheduler, so the server may be in this process.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/scheduler.h"
#include "core/sml.h"
#include "platform/socket.h"

// Sets the server's port to one that is free now; answers it.
int UseFreeWServerPort();

class WServerTestClient {
 public:
  explicit WServerTestClient(int port, bool binary = false);

  bool Send(std::string_view bytes);
  // The next reply, or an empty node when none came in time or the server closed.
  SMLnode Read();
  // Sends a request for `method` of `object` with these parameters (each a text leaf), reads the
  // reply.
  SMLnode Call(int object, std::string_view method, const std::vector<std::string>& pars = {});
  // The same, with the parameters given as nodes.
  SMLnode CallWith(int object, std::string_view method, const std::vector<SMLnode>& pars);
  // The request as the text framing carries it.
  static std::string Request(int object, std::string_view method,
                             const std::vector<std::string>& pars = {});
  static std::string Framed(const SMLnode& request, bool binary);
  // Whether the server ended the connection.
  bool ClosedByServer();

 private:
  bool Fill();

  bool binary_;
  platform::Socket socket_;
  SchedulerTask wake_;
  std::string in_;
  bool closed_ = false;
};

// "status" and "result" of a reply, for short assertions.
int ReplyStatus(const SMLnode& reply);
std::string ReplyResult(const SMLnode& reply);
