// "GetVersion" asked of the real program's object server over the text framing, on one kept
// connection, against a bare TCP round trip of the same request on loopback.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "figure.h"
#include "loopback.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"

namespace {

constexpr std::string_view kGetVersion =
    "<msg><data><object>0</object><method>GetVersion</method></data></msg>\x03";

// One whole reply, up to and including its end byte.
std::string ReadReply(platform::Socket& socket) {
  std::string in;
  std::array<std::uint8_t, 4096> buffer;
  while (in.find('\x03') == std::string::npos) {
    if (!AwaitReadable(socket)) throw std::runtime_error("no answer");
    const platform::Transfer got = socket.Receive(buffer);
    if (got.broken()) throw std::runtime_error("closed");
    in.append(AsText(ByteSpan(buffer).first(got.count)));
  }
  return in;
}

const Figure kWServer("wserver", AtMost(3), [] {
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  if (std::system((SourceFolder() + "/scripts/new-site " + site + " >/dev/null").c_str()) != 0) {
    throw std::runtime_error("new-site");
  }
  // A port free now, given up for the program to take.
  platform::Socket probe = platform::Socket::Listen({platform::kLoopbackAddress, 0});
  const int port = probe.LocalEndpoint().port;
  probe = {};
  setenv("WSERVERPORT", std::to_string(port).c_str(), 1);
  RunningProgram server(site, {"1", FreeNetText()});
  if (!server.WaitForLine("Startup complete")) throw std::runtime_error(server.output());

  platform::Socket api = platform::Socket::Connect({platform::kLoopbackAddress, port});
  if (!api.AwaitConnection(10'000)) throw std::runtime_error("connect");
  api.SetNoDelay(true);
  SendAll(api, AsBytes(kGetVersion));
  if (ReadReply(api).find("<result>324</result>") == std::string::npos) {
    throw std::runtime_error("no version");
  }

  EchoPeer echo;
  platform::Socket client = platform::Socket::Connect({platform::kLoopbackAddress, echo.port()});
  if (!client.AwaitConnection(10'000)) throw std::runtime_error("connect");
  client.SetNoDelay(true);
  Bytes echoed(kGetVersion.size());

  const double ratio = TimeRatio(
      [&] {
        SendAll(api, AsBytes(kGetVersion));
        benchmark::DoNotOptimize(ReadReply(api));
      },
      [&] {
        SendAll(client, AsBytes(kGetVersion));
        ReceiveExactly(client, echoed);
        benchmark::DoNotOptimize(echoed);
      });
  unsetenv("WSERVERPORT");
  std::filesystem::current_path(folder.path());
  return ratio;
});

}  // namespace
