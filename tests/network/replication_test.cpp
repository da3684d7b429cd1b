/*
 * Checks that changes made on one terminal reach the others through the server. Two scripted
 * terminals join, send or receive messages, and their received bodies are compared byte for byte.
 * The server's own table and shared values are read directly, since it runs in the same process as
 * the test.
 */
#include <gtest/gtest.h>

#include "network/connected_map.h"
#include "network/message_types.h"
#include "support/counter_transaction.h"
#include "support/network_site.h"
#include "support/scripted_terminal.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/sealed_transaction.h"
#include "tabledb/shared_values.h"
#include "tabledb/table_line.h"

namespace {

using enum NetMessageType;

void Join(ScriptedTerminal& terminal, int number) {
  // A failed ASSERT leaves this function only; the calling test goes on.
  ASSERT_TRUE(terminal.connected());
  terminal.Send(kToServer, Bytes{TypeByte(kAskServerTime)});
  ASSERT_TRUE(WaitFor([&] { return IsTerminalConnected(number); }));
}

// Copies the bytes out, because comparing the frame pointers would compare addresses and not
// contents.
std::vector<Bytes> Bodies(const ScriptedTerminal& terminal, NetMessageType type) {
  std::vector<Bytes> bodies;
  for (const NetFramePtr& frame : terminal.Received(TypeByte(type))) {
    bodies.emplace_back(frame->body().begin(), frame->body().end());
  }
  return bodies;
}

TEST(Replication, EveryTerminalGetsEveryTransactionInTheServersOrder) {
  NetworkSite server;
  ScriptedTerminal two(2), three(3);
  Join(two, 2);
  Join(three, 3);

  constexpr int kEach = 20;
  // Terminal 2 sends the even counters 100 to 138 and terminal 3 the odd ones 101 to 139, so no
  // two transactions share a key and all 40 must survive.
  for (int i = 0; i < kEach; ++i) {
    two.Send(kToServer, CounterTransaction(100 + 2 * i));
    three.Send(kToServer, CounterTransaction(101 + 2 * i));
  }
  // And one of the server's own in the middle of them.
  ASSERT_TRUE(doccounter.Insert({.counter = 7, .doc_series = "001", .value = 1}));
  ASSERT_TRUE(doccounter.Save());

  ASSERT_TRUE(two.WaitForType(TypeByte(kNetworkTransaction), 2 * kEach + 1));
  ASSERT_TRUE(three.WaitForType(TypeByte(kNetworkTransaction), 2 * kEach + 1));
  // The vectors must match in order too, whatever way the two senders' transactions were
  // interleaved.
  EXPECT_EQ(Bodies(two, kNetworkTransaction), Bodies(three, kNetworkTransaction));
  EXPECT_EQ(doccounter.size(), 2 * kEach + 1);
  EXPECT_EQ(doccounter.FindByKey(139, std::string("001"))->value, 1390);

  // The server keeps every one of them in its files.
  doccounter.Open();
  EXPECT_EQ(doccounter.size(), 2 * kEach + 1);
}

TEST(Replication, SharedValuesReachTheOtherTerminals) {
  NetworkSite server;
  ScriptedTerminal two(2), three(3);
  Join(two, 2);
  Join(three, 3);
  SetSharedInt("UME000001", 12, Broadcast::kYes);
  ASSERT_TRUE(two.WaitForType(TypeByte(kScNewKnowledge)));
  const Bytes body = Bodies(two, kScNewKnowledge).front();

  // Terminal 2 sends it on as its own, with another value: the server and terminal 3 take it.
  Bytes changed = body;
  changed.back() = 13;
  two.Send(kToAllButSource, changed);
  // The first message of this type was the server's broadcast of 12; the second is the one from
  // terminal 2.
  ASSERT_TRUE(three.WaitForType(TypeByte(kScNewKnowledge), 2));
  ASSERT_TRUE(WaitFor([] { return GetSharedInt("UME000001") != 12; }));
  EXPECT_EQ(Bodies(two, kScNewKnowledge).size(), 1u) << "not back to its sender";
}

}  // namespace
