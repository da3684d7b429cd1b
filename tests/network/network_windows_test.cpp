/*
 * Drives the two network windows against a server site that runs inside the test, with an Operator
 * reading and pressing what is on screen and a ScriptedTerminal playing the far end. The terminal
 * rows and roles of the site decide whether the waiting window appears, blocks or lets the
 * operator go on. A scripted terminal counts as connected once its first frame has been taken in,
 * so the tests send one before they rely on it.
 */
#include <gtest/gtest.h>

#include "network/connected_map.h"
#include "network/message_types.h"
#include "network/ping_test.h"
#include "network/ping_test_screen.h"
#include "network/wait_for_terminals_screen.h"
#include "screen/grob.h"
#include "support/network_site.h"
#include "support/operator.h"
#include "support/scripted_terminal.h"

namespace {

TEST(NetworkWindow, WaitsForTheTerminalsThatMustBeConnected) {
  NetworkSite server(TerminalRole::kFundamental);
  static_cast<void>(gtrltpos.Erase({.mpos_codg = 3}));
  Operator owner([] { WaitForTerminalsWindow(); });
  ASSERT_EQ(owner.Title(), "Network");
  EXPECT_TRUE(owner.Shows("Inactive")) << owner.Sees();
  ASSERT_TRUE(owner.Find("OK"));
  EXPECT_FALSE(owner.Find("OK")->enabled());
  EXPECT_TRUE(owner.Shows("1")) << "connected: the server itself";

  // Declared outside the lambda so that the connection outlives it: terminal 2 must still be there
  // when the window looks again.
  std::unique_ptr<ScriptedTerminal> two;
  owner.Do([&] {
    two = std::make_unique<ScriptedTerminal>(2);
    two->Send(kToServer, Bytes{TypeByte(NetMessageType::kAskServerTime)});
  });
  // Nobody presses OK here; the window ends by itself once the test clock has moved on.
  owner.LetTimePass(server.clock, 1000);
  EXPECT_TRUE(owner.Finished()) << owner.Sees();
}

TEST(NetworkWindow, OnlyTerminalsThatMayBeAbsentLeaveOkEnabled) {
  NetworkSite server;  // Terminals 2 and 3 may be absent.
  Operator owner([] { WaitForTerminalsWindow(); });
  ASSERT_EQ(owner.Title(), "Network");
  EXPECT_TRUE(owner.Find("OK")->enabled());
  owner.Press("OK");
  EXPECT_TRUE(owner.Finished());
}

TEST(NetworkWindow, IsNotShownWithOneWatchedTerminal) {
  NetworkSite server(TerminalRole::kSecondary);
  Operator owner([] { WaitForTerminalsWindow(); });
  EXPECT_TRUE(owner.Finished());
}

TEST(PingTest, MeasuresABlockAndReportsATerminalThatDoesNotAnswer) {
  NetworkSite server;
  ScriptedTerminal two(2);
  two.Send(kToServer, Bytes{TypeByte(NetMessageType::kAskServerTime)});
  ASSERT_TRUE(WaitFor([] { return IsTerminalConnected(2); }));

  Operator technician([] { PingTestWindow(); });
  ASSERT_EQ(technician.Title(), "Ping Test");
  // The test clock stands still while the block is queued: no division by zero.
  technician.Choose("Till 2").Press("Block");
  EXPECT_TRUE(technician.Shows("packet 1Mb 0ms (INSTANT)")) << technician.Sees();
  technician.Press("Ping");
  EXPECT_TRUE(technician.Shows("0 packets")) << technician.Sees();
  technician.Do(
      [&] { ASSERT_TRUE(two.WaitForType(TypeByte(NetMessageType::kRequestPingTest), 2)); });
  // Block was pressed before Ping, so the first of the two requests is the one with the full
  // block.
  EXPECT_EQ(two.Received(TypeByte(NetMessageType::kRequestPingTest)).front()->body().size(),
            kPingBlockSize);
  technician.PressKey(key::kEscape);
  EXPECT_TRUE(technician.Finished());
}

}  // namespace
