// Taking and releasing a table's lock from a second terminal, against a bare TCP round trip of the
// same size on loopback. The server is the real program, in a site of its own.

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/site_network.h"
#include "core/settings.h"
#include "figure.h"
#include "loopback.h"
#include "network/lock_client.h"
#include "network/lock_message.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "starter_site.h"
#include "support/free_net.h"
#include "support/running_program.h"
#include "support/temporary_site.h"

namespace {

const Figure kLock("lock", AtMost(3), [] {
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  MakeStarterSite(site, {2});
  const int net = FreeNetNumber();
  RunningProgram server(site, {"1", std::to_string(net)});
  if (!server.WaitForLine("Startup complete")) throw std::runtime_error(server.output());

  POSTO = 2;
  NetworkNumber = net;
  ProgramSettings.SetString("SERVER", "127.0.0.1");
  JoinTerminalNetwork();
  WaitForImports();

  EchoPeer echo;
  platform::Socket client = platform::Socket::Connect({platform::kLoopbackAddress, echo.port()});
  if (!client.AwaitConnection(10'000)) throw std::runtime_error("connect");
  client.SetNoDelay(true);
  const Bytes request = EncodeLockMessage({NetMessageType::kRequestLock, "MESA5", 0});
  std::array<std::uint8_t, 12 + kLockMessageSize> answer;

  const double ratio = TimeRatio(
      [&] {
        WaitLock("MESA5", 0);
        NetReleaseLock("MESA5");
      },
      [&] {
        SendAll(client, NetFrame::Create(2, 1, request)->wire());
        ReceiveExactly(client, answer);
        benchmark::DoNotOptimize(answer);
      });
  std::filesystem::current_path(folder.path());
  return ratio;
});

}  // namespace
