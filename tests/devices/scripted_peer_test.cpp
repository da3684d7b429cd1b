/*
 * Checks the scripted devices that other tests talk to: a fake line behind a fake port table, a
 * TCP peer and a pseudo-terminal. A script alternates expected bytes and replies, and a reply is
 * held back until its request has come. The TCP and terminal peers advance while the program
 * waits, so those tests go through WaitUntil() before they look at a result.
 */
#include "support/scripted_peer.h"

#include <gmock/gmock.h>

#include "core/bytes.h"
#include "core/scheduler.h"
#include "platform/port_io.h"
#include "support/test_clock.h"

namespace {

ByteSpan Span(std::string_view text) { return AsBytes(text); }

std::string ReadLine(platform::PortLine& line) {
  std::uint8_t buffer[64];
  const auto count = line.Read(buffer);
  // A failed read gives "<error>", which keeps it apart from a read that found no bytes.
  return count ? std::string(reinterpret_cast<const char*>(buffer), *count) : "<error>";
}

TEST(ScriptedPeer, AFakeLineAnswersEachStepOnceItsRequestHasCome) {
  FakePortIo ports;
  FakeLine scale;
  scale.Expect("W").Reply("0.250").Expect("Z").Reply("OK");
  ports.Add("/dev/ttyS0", scale);

  const auto line = platform::CurrentPortIo().OpenDevice("/dev/ttyS0");
  ASSERT_NE(line, nullptr);
  // The first step waits for "W" and passes over the bytes before it. The early "Z" is not
  // credited to the second step, so only the weight can be read until another "Z" is written.
  EXPECT_EQ(line->Write(Span("xZW")), 3u);
  EXPECT_EQ(ReadLine(*line), "0.250");
  EXPECT_EQ(line->Write(Span("Z")), 1u);
  EXPECT_EQ(ReadLine(*line), "OK");
  EXPECT_EQ(scale.received(), "xZWZ");

  // Pulling the plug affects the line already open as well as new attempts to open it.
  scale.SetPlugged(false);
  EXPECT_FALSE(line->Write(Span("Z")).has_value());
  EXPECT_EQ(platform::CurrentPortIo().OpenDevice("/dev/ttyS0"), nullptr);
  EXPECT_EQ(platform::CurrentPortIo().OpenDevice("/dev/ttyS1"), nullptr);
  EXPECT_EQ(platform::CurrentPortIo().InByte(0x379), 0xff);
}

TEST(ScriptedPeer, ATcpPeerServesItsScriptFromTheProgramsWaits) {
  TestClock clock;
  TcpPeer printer;
  printer.Expect("\x10\x04").Reply("\x12");
  platform::Socket socket = platform::Socket::Connect({platform::kLoopbackAddress, printer.port()});
  ASSERT_TRUE(socket.AwaitConnection(1000));
  // The program's side being connected is not enough; the peer accepts during a wait of its own.
  ASSERT_TRUE(WaitUntil([&] { return printer.connected(); }, 1000, Urgency::kAllTasks, "test"));

  ASSERT_EQ(socket.Send(Span("\x10\x04")).count, 2u);
  ASSERT_TRUE(
      WaitUntil([&] { return printer.pending_steps() == 0; }, 1000, Urgency::kAllTasks, "test"));
  std::uint8_t reply[8];
  ASSERT_TRUE(WaitUntil([&] { return socket.Receive(reply).count == 1; }, 1000, Urgency::kAllTasks,
                        "test"));
  EXPECT_EQ(reply[0], 0x12);
}

TEST(ScriptedPeer, APseudoTerminalCarriesBytesBothWays) {
  TestClock clock;
  PtyPeer terminal;
  terminal.Expect("ping").Reply("pong");
  ASSERT_FALSE(terminal.path().empty());
  const auto line = platform::SystemPortIo().OpenDevice(terminal.path());
  ASSERT_NE(line, nullptr);

  EXPECT_EQ(line->Write(Span("ping")), 4u);
  ASSERT_TRUE(
      WaitUntil([&] { return terminal.received() == "ping"; }, 1000, Urgency::kAllTasks, "test"));
  std::string reply;
  ASSERT_TRUE(WaitUntil(
      [&] {
        std::uint8_t buffer[8];
        const auto count = line->Read(buffer);
        // The reply may arrive in pieces, so they are gathered until the whole word is there.
        if (count) reply.append(reinterpret_cast<const char*>(buffer), *count);
        return reply == "pong";
      },
      1000, Urgency::kAllTasks, "test"));
}

}  // namespace
