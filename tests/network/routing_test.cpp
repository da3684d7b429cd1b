/*
 * Exercises the server's side of the terminal network: the search by datagram, joining, routing by
 * destination, locks tied to a terminal's number, and shutdown. Scripted terminals and raw sockets
 * connect to a server that runs in the test's own process, so its lock queues, connected map and
 * message queue can be read directly. Most tests join their terminals first, because the server
 * knows a terminal only after its first frame. Where something must not happen, a test lets time
 * pass before it looks.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/error_queue.h"
#include "network/connected_map.h"
#include "network/dispatch.h"
#include "network/lock_message.h"
#include "network/lock_server.h"
#include "network/message_types.h"
#include "network/network_startup.h"
#include "network/ping_test.h"
#include "network/udp_link.h"
#include "support/network_site.h"
#include "support/scripted_terminal.h"

namespace {

using enum NetMessageType;

Bytes OneByte(NetMessageType type) { return {TypeByte(type)}; }

// A terminal that has sent its first frame, and so is known to the server.
void Join(ScriptedTerminal& terminal, int number) {
  ASSERT_TRUE(terminal.connected());
  terminal.Send(kToServer, OneByte(kAskServerTime));
  ASSERT_TRUE(WaitFor([&] { return IsTerminalConnected(number); }));
}

TEST(TerminalNetwork, TheServerAnswersTheSearchAndSendsTheMapOfTerminals) {
  NetworkSite server;
  platform::Socket udp = platform::Socket::OpenUdp();
  const Bytes question = {0x05, 0x01, 0x19, 0xC4, 0, 0, 0, 0};
  // The answer repeats the first four bytes of the question and differs from it in the fifth,
  // which turns from 0 to 1.
  ASSERT_EQ(udp.SendTo({platform::kLoopbackAddress, NetPort()}, question).count, 8u);
  std::array<std::uint8_t, 64> answer{};
  std::optional<platform::Socket::Datagram> got;
  // The datagram is kept in got from inside the wait, since receiving takes it off the socket and
  // it could not be read a second time.
  ASSERT_TRUE(WaitFor([&] { return (got = udp.ReceiveFrom(answer)).has_value(); }));
  EXPECT_EQ(Bytes(answer.begin(), answer.begin() + got->size),
            (Bytes{0x05, 0x01, 0x19, 0xC4, 1, 0, 0, 0}));

  ScriptedTerminal two(2);
  Join(two, 2);
  ASSERT_TRUE(two.WaitForType(TypeByte(kNetworkMessage)));
  const ByteSpan map = two.Received(TypeByte(kNetworkMessage)).front()->body();
  ASSERT_EQ(map.size(), 130u);
  EXPECT_EQ(Bytes(map.begin(), map.begin() + 3), (Bytes{1, 1, 6}));
}

TEST(TerminalNetwork, RoutesByDestinationAndNeverBackToTheSender) {
  NetworkSite server;
  ScriptedTerminal two(2), three(3);
  Join(two, 2);
  Join(three, 3);

  two.Send(kToEveryTerminal, UserMessage("to all"));
  ASSERT_TRUE(three.WaitForType(TypeByte(kUserMessage)));
  // The server is a destination of this message as well; its copy has to leave the network's queue
  // before it can show up as a queued message.
  EXPECT_TRUE(WaitFor([] { return QueuedNetMessageCount() == 0; }));
  const std::optional<QueuedMessage> shown = TakeQueuedMessage();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->text, "to all");

  two.Send(3, UserMessage("to three"));
  two.Send(7, UserMessage("to nobody"));  // Dropped without a word.
  ASSERT_TRUE(three.WaitForType(TypeByte(kUserMessage), 2));
  // This condition cannot come true: the wait just gives a misrouted message half a second to
  // arrive before the checks that none did.
  WaitFor([] { return false; }, 500);
  EXPECT_TRUE(two.Received(TypeByte(kUserMessage)).empty());
  // These are "to all" and "to three"; a third one would mean that the message for terminal 7 had
  // gone astray.
  EXPECT_EQ(three.Received(TypeByte(kUserMessage)).size(), 2u);
  EXPECT_FALSE(TakeQueuedMessage()) << "the server is not terminal 3";
}

TEST(TerminalNetwork, ATerminalCannotSpeakForAnother) {
  NetworkSite server;
  ScriptedTerminal two(2), three(3);
  Join(two, 2);
  Join(three, 3);
  three.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA5", 0}));
  ASSERT_TRUE(three.WaitForType(TypeByte(kAcceptLock)));

  // Terminal 2 tries to release terminal 3's lock, and to take its place on the server.
  two.Send(kToServer, EncodeLockMessage({kReleaseLock, "MESA5", 0}), 3);
  // It claims number 3 while the real terminal 3 is still connected, so the newcomer must be the
  // one that is closed.
  ScriptedTerminal impostor(3);
  impostor.Send(kToServer, OneByte(kAskServerTime));
  ASSERT_TRUE(impostor.WaitForClose());
  WaitFor([] { return false; }, 500);
  // Had the forged release been obeyed, or the real terminal been pushed out, the queue would be
  // empty.
  EXPECT_EQ(LockQueue("MESA5"), (std::vector<LockWaiter>{{3, 0}}));
  EXPECT_TRUE(three.connected());
}

// A terminal that died with bytes still on their way is started again before the server has read
// to the end of its old connection: it joins, and the dead one's locks are free.
TEST(TerminalNetwork, ATerminalStartedAgainAtOnceJoinsBeforeTheServerReadsItsOldEnd) {
  NetworkSite server;
  // Held by pointer so that the connection can be ended at a chosen moment, before the next
  // terminal 3 is made.
  auto dead = std::make_unique<ScriptedTerminal>(3);
  Join(*dead, 3);
  dead->Send(kToServer, EncodeLockMessage({kRequestLock, "MESA5", 0}));
  ASSERT_TRUE(dead->WaitForType(TypeByte(kAcceptLock)));
  // It has read all that the server sent, so its end is an orderly one.
  dead->Send(kToServer, OneByte(kAskServerTime));
  // The first answer belongs to the request in Join, the second to the one just sent.
  ASSERT_TRUE(dead->WaitForType(TypeByte(kServerTime), 2));
  // Its last words take the server several reads, and its end comes after them.
  dead->Send(7, Bytes(64 * 1024, TypeByte(kUserMessage)));
  dead.reset();

  ScriptedTerminal again(3);
  again.Send(kToServer, OneByte(kAskServerTime));
  ASSERT_TRUE(again.WaitForType(TypeByte(kServerTime))) << "refused while the old end was unread";
  EXPECT_TRUE(again.connected());
  EXPECT_TRUE(IsTerminalConnected(3));
  // The restarted terminal does not inherit the lock of the dead one; it has to ask for it anew,
  // as it does next.
  EXPECT_TRUE(LockQueue("MESA5").empty());
  again.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA5", 0}));
  EXPECT_TRUE(again.WaitForType(TypeByte(kAcceptLock)));

  // While the first connection lives, a second one with its number is still closed.
  ScriptedTerminal twin(3);
  twin.Send(kToServer, OneByte(kAskServerTime));
  EXPECT_TRUE(twin.WaitForClose());
  EXPECT_TRUE(again.connected());
  EXPECT_EQ(LockQueue("MESA5"), (std::vector<LockWaiter>{{3, 0}}));
}

TEST(TerminalNetwork, HostileBytesLeaveTheServerRunning) {
  NetworkSite server;
  ScriptedTerminal two(2);
  Join(two, 2);
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // The remainder is 0 to 2999, so each round sends 1 to 3000 bytes and never an empty block.
    Bytes noise(1 + random() % 3000);
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    ScriptedTerminal stranger(9, ScriptedTerminal::Hello::kNone);
    stranger.SendRaw(noise);
    platform::Socket udp = platform::Socket::OpenUdp();
    static_cast<void>(udp.SendTo({platform::kLoopbackAddress, NetPort()}, noise));
    // The result is ignored on purpose: noise may look like the start of a frame and leave the
    // connection open, so the wait is short and either outcome will do.
    WaitFor([&] { return !stranger.connected(); }, 200);
  }
  ScriptedTerminal huge(3, ScriptedTerminal::Hello::kNone);
  // Just the header is sent, one byte over the limit. The connection must close on the announced
  // size, without waiting for a body that never comes.
  huge.SendRaw(EncodeNetHeader({.source = 3, .destination = 1, .body_size = kMaxNetBodySize + 1}));
  EXPECT_TRUE(huge.WaitForClose());

  EXPECT_TRUE(IsNetworkRunning());
  EXPECT_TRUE(two.connected());
  EXPECT_FALSE(IsTerminalConnected(3));
  two.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA1", 0}));
  EXPECT_TRUE(two.WaitForType(TypeByte(kAcceptLock)));
}

TEST(TerminalNetwork, ATerminalThatStopsReadingHoldsUpNobody) {
  NetworkSite server;
  ScriptedTerminal two(2);
  Join(two, 2);
  // Terminal 3 joins and takes a lock, then reads nothing more.
  platform::Socket three = platform::Socket::Connect({platform::kLoopbackAddress, NetPort()});
  ASSERT_TRUE(three.AwaitConnection(10'000));
  std::optional<LinkSeal> seal = ProveOnSocket(three, 3);
  ASSERT_TRUE(seal);
  const NetFramePtr request =
      NetFrame::Create(3, kToServer, EncodeLockMessage({kRequestLock, "MESA9", 0}));
  // On a proven connection the frame's bytes are followed by a 32-byte digest made over them. This
  // raw socket must append it by hand.
  Bytes sealed(request->wire().begin(), request->wire().end());
  const Sha256Digest tag = seal->Seal(request->wire());
  sealed.insert(sealed.end(), tag.begin(), tag.end());
  ASSERT_EQ(three.Send(sealed).count, sealed.size());
  // Terminal 3 must hold the lock before terminal 2 asks; otherwise terminal 2 would get it at
  // once and the handover below would show nothing.
  ASSERT_TRUE(WaitFor([] { return !LockQueue("MESA9").empty(); }));
  two.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA9", 0}));

  Bytes block(kPingBlockSize, 0);
  block[0] = TypeByte(kRequestPingTest);
  // Nobody reads the socket of terminal 3, so its blocks pile up until the server drops it. The
  // bound of twice the queue limit ends the loop if that does not happen, and the check after it
  // then fails.
  for (std::size_t sent = 0; sent < 2 * kMaxQueuedBytesPerTerminal && IsTerminalConnected(3);
       sent += block.size()) {
    NetSendMessage(3, block);
    NetSendMessage(2, UserMessage("still here"));
    // Each round lets the network run without waiting, so that terminal 2 is served while the
    // queue of terminal 3 grows.
    RunScheduler({.timeout_ms = 0}, "test");
  }
  EXPECT_FALSE(IsTerminalConnected(3));
  EXPECT_TRUE(two.WaitForType(TypeByte(kAcceptLock))) << "the lock of terminal 3 passed on";
  EXPECT_TRUE(two.WaitForType(TypeByte(kUserMessage), 10));
  EXPECT_EQ(LockQueue("MESA9"), (std::vector<LockWaiter>{{2, 0}}));
}

TEST(TerminalNetwork, AnUnknownMessageIsReportedOnce) {
  NetworkSite server;
  ScriptedTerminal two(2);
  Join(two, 2);
  two.Send(kToServer, Bytes{0x26});
  ASSERT_TRUE(WaitFor([] { return QueuedNetMessageCount() == 0; }));
  // Leaves time for a second report, which the last check must not find.
  WaitFor([] { return false; }, 200);
  const std::optional<QueuedMessage> shown = TakeQueuedMessage();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->error, ErrorType::kNetworkMessage);
  EXPECT_EQ(shown->text, "This terminal received a unknown network message.");
  EXPECT_FALSE(TakeQueuedMessage());
}

}  // namespace

namespace {

TEST(TerminalNetwork, AfterTheDayCloseWarningALostTerminalStopsNobody) {
  NetworkSite server(TerminalRole::kFundamental);
  ScriptedTerminal two(2);
  Join(two, 2);
  two.Send(kToEveryTerminal, Bytes{TypeByte(kWarnShutdown)});
  // The warning has to be in effect before terminal 2 closes, for it is what makes the loss
  // harmless.
  ASSERT_TRUE(WaitFor([] { return ShutdownWarned(); }));
  two.Close();
  ASSERT_TRUE(WaitFor([] { return !IsTerminalConnected(2); }));
  // Gives any delayed reaction to the lost terminal a second of test time to appear.
  server.clock.RunForMs(1000);
  EXPECT_TRUE(IsNetworkRunning());
  EXPECT_FALSE(TakeQueuedMessage());
}

TEST(TerminalNetwork, WithoutTheNetworkMessagesToThisTerminalStillArrive) {
  const TemporarySite site;
  const TestClock clock;
  // Must be set before joining, which then leaves the network off.
  ProgramSettings.SetInt("DisableNet", 1);
  JoinTerminalNetwork();
  EXPECT_FALSE(IsNetworkRunning());
  // Both destinations include this terminal, so the messages must arrive here without a socket,
  // and in the order they were sent.
  NetSendMessage(kToEveryTerminal, UserMessage("here"));
  NetSendMessage(kToServer, UserMessage("here too"));
  WaitNetworkQueueClear();
  EXPECT_EQ(TakeQueuedMessage()->text, "here");
  EXPECT_EQ(TakeQueuedMessage()->text, "here too");
}

}  // namespace

namespace {

TEST(TerminalNetwork, OnlyTheServersWordEndsATerminalAndATerminalsTimeSetsEveryClock) {
  NetworkSite server;
  ScriptedTerminal two(2);
  Join(two, 2);
  // Sent by terminal 2, so the server must take it off its queue and carry on.
  two.Send(kToServer, TerminateClientMessage(true, "Critical error: gone"));
  ASSERT_TRUE(WaitFor([] { return QueuedNetMessageCount() == 0; }));
  // The test takes the part of terminal 2 for a moment and is handed the same order from terminal
  // 3, which is not the server either.
  POSTO = 2;
  HandleTerminateClient({TerminateClientMessage(true, "Critical error: gone"), 3});
  POSTO = kServerTerminal;  // Had it ended this terminal, the test would have ended with it.

  // "Set Clock" on a terminal of the site sets the clock of every terminal, the server's too.
  const Seconds later = Now() + 3 * 86'400;
  ByteWriter time;
  // The body is eight bytes: the type, three zeros and the time as a 32-bit number of seconds.
  time.U8(TypeByte(kServerTime)).Zeros(3).I32(static_cast<std::int32_t>(later));
  two.Send(kToEveryTerminal, time.bytes());
  ASSERT_TRUE(WaitFor([&] { return Now() >= later; })) << "the terminal's time was not taken";
}

}  // namespace
