#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "network/counter_messages.h"
#include "network/lock_message.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "raw_terminal.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"

namespace {

using enum NetMessageType;
using testing::HasSubstr;

// A site whose terminal table has terminal 2 (watched), and 3 to 6 (not watched), which the test
// plays itself.
class NetworkedSite : public testing::Test {
 protected:
  NetworkedSite() {
    MakeSite(site_path());
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(site_path());
    EXPECT_TRUE(RegisterTableDictionary());
    // The starter site has terminals 2 and 3 already.
    EXPECT_TRUE(gtrltpos.InsertOrUpdate(
        {.mpos_codg = 2, .mpos_nome = "Bar", .mpos_tipo = TerminalRole::kImportant}));
    for (int terminal = 3; terminal <= 6; ++terminal) {
      EXPECT_TRUE(
          gtrltpos.InsertOrUpdate({.mpos_codg = terminal, .mpos_tipo = TerminalRole::kSecondary}));
    }
    EXPECT_TRUE(gtrltpos.Save());
    EXPECT_TRUE(CheckpointJournal());
    std::filesystem::current_path(previous);
  }

  void MakeSite(const std::string& path) {
    const std::string command = SourceFolder() + "/scripts/new-site " + path + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string site_path() const { return folder_.path() / "site"; }
  std::string other_path() const { return folder_.path() / "other"; }
  int port() const { return net_ + kNetBasePort; }
  std::vector<std::string> Arguments(int terminal) const {
    return {std::to_string(terminal), std::to_string(net_), "127.0.0.1"};
  }

  TemporaryFolder folder_;
  int net_ = FreeNetNumber();
};

// Every file of the site's tables and configuration, by path.
std::map<std::string, std::string> StoredData(const std::string& site) {
  std::map<std::string, std::string> files;
  for (const char* folder : {"files/data", "config"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(site + "/" + folder)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream file(entry.path(), std::ios::binary);
      files[entry.path().string()] = {std::istreambuf_iterator<char>(file), {}};
    }
  }
  return files;
}

Bytes Lock(NetMessageType type, std::string_view name) {
  return EncodeLockMessage({type, std::string(name), 0});
}

TEST_F(NetworkedSite, AClientJoinsFromTheServersFolderOnly) {
  RunningProgram server(site_path(), Arguments(1));
  ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
  RunningProgram client(site_path(), Arguments(2));
  ASSERT_TRUE(client.WaitForLine("Startup complete")) << client.output();
  ASSERT_TRUE(server.WaitForLine("Startup complete")) << server.output();

  // A copy of the site elsewhere is not the server's folder.
  std::filesystem::copy(site_path(), other_path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(other_path() + "/temp/terminal1.lock");
  RunningProgram stranger(other_path(), Arguments(3));
  EXPECT_EQ(stranger.WaitForExit(), 5);
  EXPECT_THAT(stranger.output(),
              HasSubstr("Critical error: The server is running in a different folder."));

  client.Signal(SIGTERM);
  EXPECT_EQ(client.WaitForExit(), 1) << client.output();
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(), 1) << server.output();
}

TEST_F(NetworkedSite, ATerminalInAnEmptyFolderWorksOnTheServersFiles) {
  RunningProgram server(site_path(), Arguments(1));
  ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
  RunningProgram client(site_path(), Arguments(2));
  ASSERT_TRUE(client.WaitForLine("Startup complete")) << client.output();

  const std::string remote = folder_.path() / "remote";
  // Only its settings and where its log goes.
  folder_.Write("remote/gastrel.ini", "LURVEX=1\n");
  folder_.Write("remote/log.ini", folder_.Read("site/log.ini"));
  std::filesystem::create_directories(remote + "/log");
  RunningProgram far(remote, Arguments(3));
  ASSERT_TRUE(far.WaitForLine("Startup complete")) << far.output();
  EXPECT_THAT(far.output(), testing::Not(HasSubstr("Invalid POSTO value")));
  EXPECT_FALSE(std::filesystem::exists(remote + "/files/data/gtrltpos.000"));
  EXPECT_FALSE(std::filesystem::exists(remote + "/config/signing-key.pem"));

  far.Signal(SIGTERM);
  EXPECT_EQ(far.WaitForExit(), 1) << far.output();
}

TEST_F(NetworkedSite, AClientStopsWhenTheServerIsGone) {
  RunningProgram server(site_path(), Arguments(1));
  ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
  RunningProgram client(site_path(), Arguments(2));
  ASSERT_TRUE(client.WaitForLine("Startup complete")) << client.output();
  server.Signal(SIGKILL);
  EXPECT_EQ(client.WaitForExit(), 5) << client.output();
  EXPECT_THAT(client.output(), HasSubstr("Critical error: Connection to the server lost."));
}

TEST_F(NetworkedSite, LocksAndCountersHoldAgainstLostAndHostileTerminals) {
  RunningProgram server(site_path(), Arguments(1));
  ASSERT_TRUE(server.WaitForLine("network terminals check")) << server.output();

  // Noise on both ports first: the server goes on, and its files are as they were.
  const std::map<std::string, std::string> stored = StoredData(site_path());
  std::mt19937 random(11);
  for (int round = 0; round < 10; ++round) {
    Bytes noise(1 + random() % 2000);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    RawTerminal stranger(9, port());
    stranger.SendRaw(noise);
    platform::Socket udp = platform::Socket::OpenUdp();
    static_cast<void>(udp.SendTo({platform::kLoopbackAddress, port()}, noise));
  }

  // Terminal 3 takes the lock of table 5 and is gone without a word; terminal 4 gets it.
  auto three = std::make_unique<RawTerminal>(3, port());
  RawTerminal four(4, port());
  three->Send(1, Lock(kRequestLock, "MESA5"));
  ASSERT_TRUE(three->Next(TypeByte(kAcceptLock)));
  four.Send(1, Lock(kRequestLock, "mesa5"));
  three.reset();
  const std::optional<NetFramePtr> granted = four.Next(TypeByte(kAcceptLock));
  ASSERT_TRUE(granted);
  EXPECT_EQ(DecodeLockMessage((*granted)->body())->name, "MESA5");
  EXPECT_EQ(StoredData(site_path()), stored);

  // Three terminals asking for process numbers at once never get one twice.
  RawTerminal five(5, port()), six(6, port());
  std::vector<RawTerminal*> askers = {&four, &five, &six};
  const Bytes request = EncodeSerialNumberRequest({.increment = 1, .counter = 0, .series = "001"});
  constexpr int kRounds = 50;
  for (int round = 0; round < kRounds; ++round) {
    for (RawTerminal* asker : askers) asker->Send(1, request);
  }
  std::set<std::int32_t> numbers;
  for (RawTerminal* asker : askers) {
    for (int round = 0; round < kRounds; ++round) {
      const std::optional<NetFramePtr> reply = asker->Next(TypeByte(kSerialNumberReply));
      ASSERT_TRUE(reply);
      numbers.insert(DecodeSerialNumberReply((*reply)->body())->value);
    }
  }
  EXPECT_EQ(numbers.size(), 3u * kRounds);

  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(), 1) << server.output();
}

}  // namespace
