// Taking and releasing a table's lock from a second terminal, against a bare TCP round trip of the
// same size on loopback. The server is the real program, in a site of its own.

#include <atomic>
#include <cstdlib>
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
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"

namespace {

// A site whose terminal table has this process's terminal 2.
void MakeSite(const std::string& path) {
  const std::string command = SourceFolder() + "/scripts/new-site " + path + " >/dev/null";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("new-site");
  std::filesystem::current_path(path);
  static_cast<void>(RegisterTableDictionary());
  if (!gtrltpos.InsertOrUpdate({.mpos_codg = 2, .mpos_tipo = TerminalRole::kSecondary}) ||
      !gtrltpos.Save() || !CheckpointJournal()) {
    throw std::runtime_error("terminal table");
  }
}

const Figure kLock("lock", AtMost(3), [] {
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  MakeSite(site);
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
