#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "network/counter_messages.h"
#include "network/lock_message.h"
#include "network/message_types.h"
#include "network/network_startup.h"
#include "network/site_link.h"
#include "network/terminal_network.h"
#include "raw_terminal.h"
#include "service/tables/mesa.h"
#include "station.h"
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
  // Only its settings, the site key and where its log goes.
  folder_.Write("remote/gastrel.ini", "LURVEX=1\n");
  folder_.Write("remote/config/site-key", folder_.Read("site/config/site-key"));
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
  auto three = std::make_unique<RawTerminal>(3, port(), site_path());
  RawTerminal four(4, port(), site_path());
  three->Send(1, Lock(kRequestLock, "MESA5"));
  ASSERT_TRUE(three->Next(TypeByte(kAcceptLock)));
  four.Send(1, Lock(kRequestLock, "mesa5"));
  three.reset();
  const std::optional<NetFramePtr> granted = four.Next(TypeByte(kAcceptLock));
  ASSERT_TRUE(granted);
  EXPECT_EQ(DecodeLockMessage((*granted)->body())->name, "MESA5");
  EXPECT_EQ(StoredData(site_path()), stored);

  // Three terminals asking for process numbers at once never get one twice.
  RawTerminal five(5, port(), site_path()), six(6, port(), site_path());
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

// A site made before it had a key: its server takes no other terminal in and says what to do, and
// a terminal without the key stops at once.
TEST_F(NetworkedSite, WithoutASiteKeyNoTerminalJoinsAndBothEndsSaySo) {
  LogOnConsole(folder_, "NET=1\n");
  const std::string key = folder_.Read("site/" + std::string(kSiteKeyFile));
  std::filesystem::remove(site_path() + "/" + std::string(kSiteKeyFile));
  folder_.Write("elsewhere/" + std::string(kSiteKeyFile), key);
  RunningProgram server(site_path(), Arguments(1));
  EXPECT_TRUE(
      server.WaitForLine("This site has no site key (config/site-key): no other terminal "
                         "can join it."))
      << server.output();
  ASSERT_TRUE(server.WaitForLine("network terminals check")) << server.output();
  RawTerminal two(2, port(), folder_.path() / "elsewhere");
  EXPECT_TRUE(two.WaitForClose());
  EXPECT_FALSE(two.proven());

  RunningProgram client(site_path(), Arguments(3));
  EXPECT_EQ(client.WaitForExit(), 5);
  EXPECT_THAT(client.output(),
              HasSubstr("Critical error: This terminal has no site key (config/site-key)"));
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(), 1) << server.output();
}

// A request for a file, as a terminal in a folder of its own asks: 8 reads, 4 deletes.
Bytes FileRequest(std::uint8_t operation, std::string_view path) {
  ByteWriter request;
  request.U8(TypeByte(kLurvexPacket)).U8(operation).U32(1).ZeroEndedText(path);
  if (operation == 8) request.I64(0).U32(4096);
  return request.Take();
}

// A hello that the server answers and that proves nothing: a key of its own, or a proof taken
// from another connection. Whether the server closed the connection.
bool HelloRefused(int port, int claimed, const TerminalHello& hello,
                  const std::optional<Bytes>& proof = std::nullopt) {
  RawTerminal stranger(claimed, port);
  stranger.Send(kToServer, hello.Challenge());
  if (!stranger.Next(TypeByte(kHello))) return false;
  Bytes guess = {TypeByte(kHello), 3};
  guess.resize(2 + kProofSize, 0x42);
  stranger.Send(kToServer, proof.value_or(guess));
  return stranger.WaitForClose() && !stranger.Next(TypeByte(kNetworkMessage));
}

// The stranger plays every message that once did harm, with nothing but the port: it is served
// nothing, changes nothing, moves no clock and ends no terminal, and the terminals go on selling.
TEST_F(NetworkedSite, AStrangerOnTheTerminalsPortGetsNothingAndStopsNothing) {
  LogOnConsole(folder_, "NET=1\n");
  RunningProgram server(site_path(), Arguments(1));
  ASSERT_TRUE(server.WaitForLine("Loading files")) << server.output();
  RunningProgram two(site_path(), Arguments(2));
  ASSERT_TRUE(two.WaitForLine("Startup complete")) << two.output();
  ASSERT_TRUE(server.WaitForLine("Startup complete")) << server.output();
  const std::map<std::string, std::string> stored = StoredData(site_path());
  const std::string settings = folder_.Read("site/gastrel.ini");

  const std::int32_t forged = 1'950'000'000;  // In 2031.
  ByteWriter time;
  time.U8(TypeByte(kServerTime)).Zeros(3).I32(forged);
  const std::pair<int, Bytes> harms[] = {{1, FileRequest(8, ".//gastrel.ini")},
                                         {1, FileRequest(8, "config//signing-key.pem")},
                                         {1, FileRequest(8, "config/./signing-key.pem")},
                                         {1, FileRequest(8, "config\\gtrlsc01.000")},
                                         {1, FileRequest(4, "files/data/gtrlmart.000")},
                                         {1, FileRequest(4, ".//gastrel.ini")},
                                         {1, Lock(kRequestLock, "MESA5")},
                                         {kToEveryTerminal, time.bytes()},
                                         {2, TerminateClientMessage(true, "taken over")}};
  for (const int claimed : {2, 3, 1}) {
    for (const auto& [destination, body] : harms) {
      RawTerminal stranger(claimed, port());
      stranger.Send(destination, body);
      EXPECT_TRUE(stranger.WaitForClose()) << claimed;
      EXPECT_FALSE(stranger.Next(TypeByte(kLurvexPacket))) << "a file was served";
    }
  }
  const std::string key = folder_.Read("site/" + std::string(kSiteKeyFile));
  const Bytes own_key(32, 0x99);
  for (const int claimed : {2, 1, 3}) {
    EXPECT_TRUE(HelloRefused(port(), claimed, TerminalHello(own_key, claimed))) << claimed;
  }
  // A proof recorded on another connection, for its challenge.
  TerminalHello recorded(*ParseSiteKey(key), 3);
  RawTerminal first(3, port());
  first.Send(kToServer, recorded.Challenge());
  const std::optional<NetFramePtr> answer = first.Next(TypeByte(kHello));
  ASSERT_TRUE(answer);
  const std::optional<Bytes> proof = recorded.Answer((*answer)->body());
  ASSERT_TRUE(proof);
  EXPECT_TRUE(HelloRefused(port(), 3, recorded, proof));
  first.Close();
  EXPECT_EQ(StoredData(site_path()), stored);
  EXPECT_EQ(folder_.Read("site/gastrel.ini"), settings);

  // Terminal 3 of the site asks the time and sells on table 5; terminal 2 sees the table stored.
  RawTerminal three(3, port(), site_path());
  three.Send(kToServer, Bytes{TypeByte(kAskServerTime)});
  const std::optional<NetFramePtr> now = three.Next(TypeByte(kServerTime));
  ASSERT_TRUE(now);
  ByteReader reader((*now)->body());
  reader.Skip(4);
  EXPECT_LT(reader.I32(), forged - 86'400 * 365) << "the server's clock moved";
  Mesa table;
  table.Reset(5, 1, true);
  table.state.open = true;
  table.lines.AppendAndRecompute(LinhaDetalhe::CreateForProduct(1, 1, 2.50, 1));
  table.opening.total = table.lines.TotalValue();
  const Bytes image = *table.Pack();
  ASSERT_TRUE(SendRequest(three, 5, image));
  EXPECT_TRUE(two.WaitForLine("table 5 as stored on the server: 1 lines")) << two.output();
  const std::uint8_t ping[] = {TypeByte(kRequestPingTest)};
  three.Send(kToServer, ping);
  ASSERT_TRUE(three.Next(TypeByte(kPingTestAcknowledge)));
  EXPECT_EQ(folder_.Read("site/temp/gtrl0005.000"), AsText(image));
  EXPECT_TRUE(server.WaitForLine("that says it is terminal 2 did not prove the site key"));
  EXPECT_TRUE(server.WaitForLine("did not say hello as a terminal"));
  two.Signal(SIGTERM);
  EXPECT_EQ(two.WaitForExit(), 1) << "terminal 2 had ended: " << two.output();
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(), 1) << server.output();
}

// Ten connections that announce 60 MiB bodies and send them, without a hello: each is closed at its
// header, the server never grows by 64 MB, and a terminal of the site is answered at once.
TEST_F(NetworkedSite, TenHugeBodiesWithoutAHelloCostTheServerNothing) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "The sanitizers' shadow memory is not the terminal's: measured without them";
#endif
  constexpr std::int32_t kBody = 60 << 20;
  RunningProgram server(site_path(), Arguments(1));
  // It waits there for terminal 2, and serves the others meanwhile.
  ASSERT_TRUE(server.WaitForLine("network terminals check")) << server.output();
  const long before = server.PeakResidentKilobytes();

  std::vector<std::unique_ptr<RawTerminal>> strangers;
  for (int at = 0; at < 10; ++at) strangers.push_back(std::make_unique<RawTerminal>(2, port()));
  const Bytes header = EncodeNetHeader({.source = 2, .destination = 1, .body_size = kBody});
  const Bytes chunk(1 << 20, TypeByte(kUserMessage));
  std::vector<std::thread> senders;
  for (auto& stranger : strangers) {
    senders.emplace_back([&] {
      stranger->SendRaw(header);
      for (int sent = 0; sent < 60 && stranger->connected(); ++sent) stranger->SendRaw(chunk);
    });
  }
  for (std::thread& sender : senders) sender.join();
  for (auto& stranger : strangers) EXPECT_TRUE(stranger->WaitForClose());

  RawTerminal four(4, port(), site_path());
  four.Send(kToServer, Lock(kRequestLock, "MESA5"));
  EXPECT_TRUE(four.Next(TypeByte(kAcceptLock)));
  EXPECT_LT(server.PeakResidentKilobytes() - before, 64 * 1024);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(), 1) << server.output();
}

}  // namespace
