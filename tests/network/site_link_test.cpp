#include "network/site_link.h"

#include <gmock/gmock.h>

#include "core/clock.h"
#include "core/log.h"
#include "network/connected_map.h"
#include "network/lock_message.h"
#include "network/lock_server.h"
#include "network/message_types.h"
#include "network/network_startup.h"
#include "network/udp_link.h"
#include "support/network_site.h"
#include "support/scripted_terminal.h"

namespace {

using enum NetMessageType;
using testing::HasSubstr;

const Bytes kKey(32, 0x5a);

// The network's log lines from here on.
std::vector<std::string>& NetLog() {
  static std::vector<std::string>& lines = []() -> std::vector<std::string>& {
    static std::vector<std::string> kept;
    AddLogTarget({.levels = {{LogClass::kNet, 1}},
                  .write = [](std::string_view line) { kept.emplace_back(line); }});
    return kept;
  }();
  return lines;
}

bool Logged(std::string_view part) {
  return std::ranges::any_of(
      NetLog(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Both ends of one hello; the proof that the terminal sends.
struct Hellos {
  Hellos(ByteSpan terminal_key, ByteSpan server_key, int number)
      : terminal(terminal_key, number), server(server_key) {
    answer = server.Answer(terminal.Challenge(), number);
    if (answer) proof = terminal.Answer(*answer);
  }
  TerminalHello terminal;
  ServerHello server;
  std::optional<Bytes> answer;
  std::optional<Bytes> proof;
};

// The seals of both ends of a fresh connection of terminal 2.
struct Link {
  Link()
      : hellos(kKey, kKey, 2),
        server(*hellos.server.Check(*hellos.proof, 2)),
        terminal(hellos.terminal.Seals()) {}
  Hellos hellos;
  LinkSeal server;
  LinkSeal terminal;
};

TEST(SiteLink, BothEndsProveTheKeyAndNoFrameCanBeForgedReplayedOrReordered) {
  const NetFramePtr first = NetFrame::Create(2, 1, EncodeLockMessage({kRequestLock, "MESA5", 0}));
  const NetFramePtr second = NetFrame::Create(2, 1, EncodeLockMessage({kReleaseLock, "MESA5", 0}));
  {
    Link link;
    const Sha256Digest one = link.terminal.Seal(first->wire());
    const Sha256Digest two = link.terminal.Seal(second->wire());
    EXPECT_TRUE(link.server.Check(first->wire(), one));
    EXPECT_TRUE(link.server.Check(second->wire(), two));
    const Sha256Digest back = link.server.Seal(first->wire());
    EXPECT_TRUE(link.terminal.Check(first->wire(), back));
  }
  {
    Link link;
    link.terminal.Seal(first->wire());
    EXPECT_FALSE(link.server.Check(second->wire(), link.terminal.Seal(second->wire())))
        << "out of order";
  }
  {
    Link link;
    const Sha256Digest one = link.terminal.Seal(first->wire());
    EXPECT_TRUE(link.server.Check(first->wire(), one));
    EXPECT_FALSE(link.server.Check(first->wire(), one)) << "replayed";
  }
  {
    Link link;
    Bytes changed(first->wire().begin(), first->wire().end());
    changed.back() ^= 1;
    EXPECT_FALSE(link.server.Check(changed, link.terminal.Seal(first->wire()))) << "changed";
  }
  {
    Link link, other;
    EXPECT_FALSE(other.server.Check(first->wire(), link.terminal.Seal(first->wire())))
        << "from another connection";
    EXPECT_FALSE(link.terminal.Check(first->wire(), link.terminal.Seal(first->wire())))
        << "sent back to its sender";
  }
}

TEST(SiteLink, AHelloThatDoesNotProveTheKeyIsRefused) {
  const Bytes other_key(32, 0x33);
  // A server with another key proves nothing to the terminal.
  EXPECT_TRUE(Hellos(kKey, other_key, 2).answer);
  EXPECT_FALSE(Hellos(kKey, other_key, 2).proof);

  // A proof made for another connection's challenge, or for another number, is refused.
  Hellos recorded(kKey, kKey, 2);
  ServerHello replayed(kKey);
  ASSERT_TRUE(replayed.Answer(recorded.terminal.Challenge(), 2));
  EXPECT_FALSE(replayed.Check(*recorded.proof, 2));
  Hellos renumbered(kKey, kKey, 2);
  EXPECT_FALSE(renumbered.server.Check(*renumbered.proof, 3));
  // One proof a connection: a second try after a wrong one is refused too.
  Hellos twice(kKey, kKey, 2);
  Bytes wrong = *twice.proof;
  wrong.back() ^= 1;
  EXPECT_FALSE(twice.server.Check(wrong, 2));
  EXPECT_FALSE(twice.server.Check(*twice.proof, 2));
  // Nor is anything but a hello taken for one.
  ServerHello server(kKey);
  EXPECT_FALSE(server.Answer(EncodeLockMessage({kRequestLock, "MESA5", 0}), 2));
}

TEST(SiteLink, TheKeyIsReadFromItsFileOnly) {
  EXPECT_EQ(ParseSiteKey(" 00112233445566778899aabbccddeeff\n"),
            (Bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc,
                   0xdd, 0xee, 0xff}));
  for (const std::string_view text : {"", "00112233", "not a key at all, not a key at all!"}) {
    EXPECT_FALSE(ParseSiteKey(text)) << text;
  }
  TemporarySite site;
  EXPECT_TRUE(ReadSiteKey());
  site.Write(std::string(kSiteKeyFile), "");
  EXPECT_FALSE(ReadSiteKey());
}

// The hello's frames on a raw connection, for strangers that know something of it.
Bytes Frame(int source, ByteSpan body) {
  const NetFramePtr frame = NetFrame::Create(source, kToServer, body);
  return Bytes(frame->wire().begin(), frame->wire().end());
}

TEST(TerminalNetwork, AStrangerIsClosedBeforeAnyMessageIsReadAndTheRealTerminalGoesOn) {
  NetLog();
  NetworkSite server;
  ScriptedTerminal two(2);
  ASSERT_TRUE(two.proven());
  two.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA5", 0}));
  ASSERT_TRUE(two.WaitForType(TypeByte(kAcceptLock)));
  const Seconds now = Now();

  // Without a hello: a lock, a time and a request for a file, each as terminal 2 or 3.
  ByteWriter time;
  time.U8(TypeByte(kServerTime)).Zeros(3).I32(static_cast<std::int32_t>(now + 86'400 * 2000));
  const Bytes strangers[] = {EncodeLockMessage({kRequestLock, "MESA6", 0}), time.bytes(),
                             TerminateClientMessage(true, "Critical error: gone")};
  for (const int claimed : {2, 3}) {
    for (const Bytes& body : strangers) {
      ScriptedTerminal stranger(claimed, ScriptedTerminal::Hello::kNone);
      stranger.SendRaw(Frame(claimed, body));
      EXPECT_TRUE(stranger.WaitForClose());
      EXPECT_TRUE(stranger.received().empty());
    }
  }
  // With a hello, but not the key: as terminal 2 that runs, as the server, as one that does not
  // run; and a proof recorded on another connection.
  const Bytes wrong_key(32, 0x77);
  for (const int claimed : {2, 1, 3}) {
    ScriptedTerminal stranger(claimed, ScriptedTerminal::Hello::kNone);
    TerminalHello hello(wrong_key, claimed);
    stranger.SendRaw(Frame(claimed, hello.Challenge()));
    ASSERT_TRUE(stranger.WaitForType(TypeByte(kHello)));
    EXPECT_FALSE(hello.Answer(stranger.Received(TypeByte(kHello)).front()->body()))
        << "the server proved a key that it does not hold";
    Bytes guess = {TypeByte(kHello), 3};
    guess.resize(2 + kProofSize, 0x42);
    stranger.SendRaw(Frame(claimed, guess));
    EXPECT_TRUE(stranger.WaitForClose()) << claimed;
  }
  {
    const Bytes key = *ReadSiteKey();
    TerminalHello recorded(key, 3);
    ScriptedTerminal first(3, ScriptedTerminal::Hello::kNone);
    first.SendRaw(Frame(3, recorded.Challenge()));
    ASSERT_TRUE(first.WaitForType(TypeByte(kHello)));
    const std::optional<Bytes> proof =
        recorded.Answer(first.Received(TypeByte(kHello)).front()->body());
    ASSERT_TRUE(proof);
    ScriptedTerminal replay(3, ScriptedTerminal::Hello::kNone);
    replay.SendRaw(Frame(3, recorded.Challenge()));
    ASSERT_TRUE(replay.WaitForType(TypeByte(kHello)));
    replay.SendRaw(Frame(3, *proof));
    EXPECT_TRUE(replay.WaitForClose());
  }
  EXPECT_TRUE(Logged("that says it is terminal 2 did not prove the site key"));
  EXPECT_TRUE(Logged("did not say hello as a terminal"));

  EXPECT_FALSE(IsTerminalConnected(3));
  EXPECT_LT(Now() - now, 3600) << "the clock moved";
  EXPECT_EQ(LockQueue("MESA6").size(), 0u);
  EXPECT_TRUE(two.connected());
  two.Send(kToServer, EncodeLockMessage({kReleaseLock, "MESA5", 0}));
  two.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA7", 0}));
  EXPECT_TRUE(two.WaitForType(TypeByte(kAcceptLock), 2)) << "terminal 2 is served as before";
}

TEST(TerminalNetwork, ASealedFrameWhoseHeaderWasChangedOnTheWayClosesTheConnection) {
  NetLog();
  NetworkSite server;
  // The seal covers the frame as made, every byte of its header: whatever changes the version or
  // the word that no receiver reads cannot have it dropped, or pass, while the connection goes on.
  for (const std::size_t at : {0, 1, 2, 3, 4, 6}) {
    ScriptedTerminal two(2);
    ASSERT_TRUE(two.proven());
    Bytes changed =
        two.Sealed(*NetFrame::Create(2, 1, EncodeLockMessage({kRequestLock, "MESA5", 0})));
    changed[at] ^= 0x40;
    two.SendRaw(changed);
    EXPECT_TRUE(two.WaitForClose()) << at;
    EXPECT_EQ(LockQueue("MESA5").size(), 0u) << at;
    ASSERT_TRUE(WaitFor([] { return !IsTerminalConnected(2); }));
  }
  EXPECT_TRUE(Logged("does not carry its seal"));
}

TEST(TerminalNetwork, DatagramsThatAnyoneMaySendCannotFillTheServersMemory) {
  NetworkSite server;
  platform::Socket stranger = platform::Socket::OpenUdp({platform::kLoopbackAddress, 0});
  ASSERT_TRUE(stranger);
  const Bytes datagram = {0, 0, 0x5a};
  for (int batch = 0; batch < 20; ++batch) {
    for (int at = 0; at < 20; ++at) {
      static_cast<void>(stranger.SendTo({platform::kLoopbackAddress, NetPort()}, datagram));
    }
    server.clock.RunForMs(10);
  }
  std::size_t waiting = 0;
  while (WanPopDatagram()) ++waiting;
  EXPECT_GT(waiting, 0u);
  EXPECT_LE(waiting, kMostWaitingWanDatagrams);
}

TEST(TerminalNetwork, AnUnprovenConnectionMayHoldLittleAndNotForLong) {
  NetworkSite server;
  // A body bigger than a hello is refused at its header.
  ScriptedTerminal big(2, ScriptedTerminal::Hello::kNone);
  big.SendRaw(EncodeNetHeader({.source = 2, .destination = 1, .body_size = 60 << 20}));
  EXPECT_TRUE(big.WaitForClose());

  // One that says nothing goes after its time.
  ScriptedTerminal silent(2, ScriptedTerminal::Hello::kNone);
  ASSERT_TRUE(WaitFor([] { return AcceptedConnectionCount() == 1; }));
  server.clock.RunForMs(5'000);
  EXPECT_TRUE(silent.connected());
  server.clock.RunForMs(7'000);
  EXPECT_FALSE(silent.connected());

  // Beyond four bare ones at once from one address, the oldest goes; a terminal that proves the key
  // is taken in.
  std::vector<std::unique_ptr<ScriptedTerminal>> strangers;
  for (int at = 0; at < 17; ++at) {
    strangers.push_back(std::make_unique<ScriptedTerminal>(9, ScriptedTerminal::Hello::kNone));
    const std::size_t open = strangers.size();
    ASSERT_TRUE(
        WaitFor([&] { return AcceptedConnectionCount() == std::min<std::size_t>(open, 4); }));
  }
  EXPECT_TRUE(strangers.front()->WaitForClose());
  EXPECT_TRUE(strangers.back()->connected());
  ScriptedTerminal two(2);
  EXPECT_TRUE(two.proven());
  EXPECT_TRUE(WaitFor([] { return IsTerminalConnected(2); }));
}

TEST(TerminalNetwork, BareConnectionsCannotPushATerminalOutMidHello) {
  NetworkSite server;
  for (int join = 0; join < 10; ++join) {
    platform::Socket socket = platform::Socket::Connect({platform::kLoopbackAddress, NetPort()});
    ASSERT_TRUE(socket.AwaitConnection(10'000));
    socket.SetNoDelay(true);
    // While the terminal's proof is on its way, strangers keep opening bare connections.
    std::vector<std::unique_ptr<ScriptedTerminal>> strangers;
    const std::optional<LinkSeal> seal = ProveOnSocket(socket, 2, [&] {
      for (int at = 0; at < 40; ++at) {
        strangers.push_back(std::make_unique<ScriptedTerminal>(9, ScriptedTerminal::Hello::kNone));
        server.clock.RunForMs(1);
      }
      server.clock.RunForMs(100);
    });
    ASSERT_TRUE(seal.has_value()) << join;
    ASSERT_TRUE(WaitFor([] { return IsTerminalConnected(2); })) << join;
    EXPECT_LE(AcceptedConnectionCount(), 1 + 4) << "one address keeps at most four bare ones";
    socket = {};
    strangers.clear();
    ASSERT_TRUE(WaitFor([] { return !IsTerminalConnected(2); }));
  }
  // The terminals of one machine that begin their hellos together are all kept.
  std::vector<std::unique_ptr<ScriptedTerminal>> machine;
  for (int at = 0; at < 10; ++at) {
    machine.push_back(std::make_unique<ScriptedTerminal>(9, ScriptedTerminal::Hello::kNone));
    machine.back()->SendRaw(Frame(9, TerminalHello(*ReadSiteKey(), 9).Challenge()));
    server.clock.RunForMs(1);
  }
  server.clock.RunForMs(100);
  EXPECT_EQ(AcceptedConnectionCount(), 10u);
  for (const auto& terminal : machine) EXPECT_TRUE(terminal->connected());
}

TEST(TerminalNetwork, AStrangersRefusedConnectionsAreLoggedOnceAMinute) {
  NetworkSite server;
  const Bytes wrong_key(32, 0x77);
  const std::size_t before = NetLog().size();
  for (int round = 0; round < 100; ++round) {
    { ScriptedTerminal bare(9, ScriptedTerminal::Hello::kNone); }
    ScriptedTerminal no_hello(2, ScriptedTerminal::Hello::kNone);
    no_hello.SendRaw(Frame(2, EncodeLockMessage({kRequestLock, "MESA6", 0})));
    EXPECT_TRUE(no_hello.WaitForClose());
    ScriptedTerminal guesser(3, ScriptedTerminal::Hello::kNone);
    TerminalHello hello(wrong_key, 3);
    guesser.SendRaw(Frame(3, hello.Challenge()));
    ASSERT_TRUE(guesser.WaitForType(TypeByte(kHello)));
    Bytes guess = {TypeByte(kHello), 3};
    guess.resize(2 + kProofSize, 0x42);
    guesser.SendRaw(Frame(3, guess));
    EXPECT_TRUE(guesser.WaitForClose());
  }
  // A line for each kind: the connections, the frame that was no hello, the wrong proof.
  EXPECT_LE(NetLog().size() - before, 5u);
  EXPECT_TRUE(Logged("did not say hello as a terminal"));
  server.clock.RunForMs(61'000);
  EXPECT_TRUE(Logged("Client connect from 127.0.0.1: 299 more in the last minute"));
  // A terminal of the site still joins.
  ScriptedTerminal two(2);
  EXPECT_TRUE(two.proven());
}

}  // namespace
