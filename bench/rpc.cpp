// "RequestServer.GetTableState" on a table of ten lines, asked over one kept connection of the
// real program's HTTP server, against a bare TCP round trip of the request on loopback.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/encoding.h"
#include "core/format.h"
#include "core/text.h"
#include "figure.h"
#include "loopback.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"

namespace {

// The connection stays open after each request, so the server can tell where this one ends only by
// Content-Length, which counts the bytes of the body alone.
std::string Post(std::string_view login, std::string_view body) {
  return Format(
      "POST /RPC3 HTTP/1.1\r\nAuthorization: Basic %s\r\nConnection: Keep-Alive\r\n"
      "Content-Type: text/xml\r\nContent-Length: %d\r\n\r\n%s",
      Base64Encode(login), static_cast<int>(body.size()), body);
}

// `params` goes in as it stands, without escaping, so it must already be a run of `param` elements
// such as `Int` builds.
std::string Call(std::string_view method, std::string_view params) {
  return Format(
      "<?xml version=\"1.0\"?><methodCall><methodName>%s</methodName><params>%s</params>"
      "</methodCall>",
      method, params);
}

std::string Int(int value) { return Format("<param><value><i4>%d</i4></value></param>", value); }

// One whole response; its body.
std::string ReadResponse(platform::Socket& socket) {
  std::string in;
  std::array<std::uint8_t, 16384> buffer;
  std::size_t head_end = std::string::npos;
  std::size_t total = 0;
  for (;;) {
    // The search is repeated after each receive until the header's end is in, as the blank line
    // may arrive split over two of them.
    if (head_end == std::string::npos) head_end = in.find("\r\n\r\n");
    if (head_end != std::string::npos && total == 0) {
      // The name with its colon and space is 16 characters, so the number starts at `at + 16`. A
      // match past `head_end` lies in the body and doesn't count. With the header ending at 100
      // and a length of 250, the whole response is 100 + 4 + 250 = 354 bytes.
      const std::size_t at = in.find("Content-Length: ");
      if (at == std::string::npos || at > head_end) throw std::runtime_error("no length");
      total = head_end + 4 + static_cast<std::size_t>(ParseInt(in.substr(at + 16)));
    }
    // Everything after the header is returned as the body. That holds because the callers read
    // each response before they send the next request.
    if (total != 0 && in.size() >= total) return in.substr(head_end + 4);
    if (!AwaitReadable(socket)) throw std::runtime_error("no answer");
    const platform::Transfer got = socket.Receive(buffer);
    if (got.broken()) throw std::runtime_error("closed");
    in.append(AsText(ByteSpan(buffer).first(got.count)));
  }
}

const Figure kRpc("rpc", AtMost(10), [] {
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  if (std::system((SourceFolder() + "/scripts/new-site " + site + " >/dev/null").c_str()) != 0) {
    throw std::runtime_error("new-site");
  }
  // A port free now, given up for the program to take.
  platform::Socket probe = platform::Socket::Listen({platform::kLoopbackAddress, 0});
  // Port 0 leaves the choice to the system, so the number must be read while the probe still
  // listens.
  const int port = probe.LocalEndpoint().port;
  probe = {};
  // The port reaches the server through the environment alone, so this has to come before
  // `RunningProgram`.
  setenv("HTTP_port", std::to_string(port).c_str(), 1);
  std::string password;
  // "HTTP_password=" is 14 characters long. The login must match the settings of the site that the
  // server is about to run on.
  for (const std::string& line : SplitLines(folder.Read("site/gastrel.ini"))) {
    if (line.starts_with("HTTP_password=")) password = StrTrim(line.substr(14));
  }
  const std::string login = "gastrel:" + password;
  RunningProgram server(site, {"1", FreeNetText()});
  if (!server.WaitForLine("Startup complete")) throw std::runtime_error(server.output());

  platform::Socket rpc = platform::Socket::Connect({platform::kLoopbackAddress, port});
  if (!rpc.AwaitConnection(10'000)) throw std::runtime_error("connect");
  // Without this, small writes could be held back until earlier ones are acknowledged, and the
  // figure would measure that wait.
  rpc.SetNoDelay(true);
  std::string lines;
  // Products 1 to 10, one of each, give the table its ten lines.
  for (int product = 1; product <= 10; ++product) {
    lines += Format(
        "<value><struct><member><name>product_code</name><value><i4>%d</i4></value></member>"
        "<member><name>qnt</name><value><double>1</double></value></member></struct></value>",
        product);
  }
  SendAll(rpc, AsBytes(Post(login, Call("RequestServer.Order",
                                        Int(5) + Int(1) + "<param><value><array><data>" + lines +
                                            "</data></array></value></param>"))));
  // Reading this answer also takes it off the connection. Left there, it would be mistaken for the
  // answer to the next request.
  if (ReadResponse(rpc).find("<i4>1</i4>") == std::string::npos) {
    throw std::runtime_error("the order was refused");
  }
  // Built once, ahead of the timing, so that neither side pays for encoding and both send the same
  // bytes.
  const std::string ask = Post(login, Call("RequestServer.GetTableState", Int(5) + Int(1)));
  SendAll(rpc, AsBytes(ask));
  // A table without lines would give a short answer and a figure that looks better than it is.
  if (ReadResponse(rpc).find("product_code") == std::string::npos) {
    throw std::runtime_error("no lines on the table");
  }

  EchoPeer echo;
  platform::Socket client = platform::Socket::Connect({platform::kLoopbackAddress, echo.port()});
  if (!client.AwaitConnection(10'000)) throw std::runtime_error("connect");
  client.SetNoDelay(true);
  // As long as the request, so that a round trip ends only when the last byte of it is back.
  Bytes echoed(ask.size());

  const double ratio = TimeRatio(
      [&] {
        SendAll(rpc, AsBytes(ask));
        benchmark::DoNotOptimize(ReadResponse(rpc));
      },
      [&] {
        SendAll(client, AsBytes(ask));
        ReceiveExactly(client, echoed);
        benchmark::DoNotOptimize(echoed);
      });
  // Later figures in the same process must not find this port in their environment.
  unsetenv("HTTP_port");
  std::filesystem::current_path(folder.path());
  return ratio;
});

}  // namespace
