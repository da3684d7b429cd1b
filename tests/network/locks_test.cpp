#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "core/file.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "network/connected_map.h"
#include "network/lock_client.h"
#include "network/lock_message.h"
#include "network/lock_server.h"
#include "network/network_startup.h"
#include "support/counter_transaction.h"
#include "support/network_site.h"
#include "support/scripted_terminal.h"
#include "tabledb/config_keys.h"
#include "tabledb/sealed_transaction.h"
#include "tabledb/transaction.h"

namespace {

using enum NetMessageType;

void Join(ScriptedTerminal& terminal, int number) {
  ASSERT_TRUE(terminal.connected());
  terminal.Send(kToServer, Bytes{TypeByte(kAskServerTime)});
  ASSERT_TRUE(WaitFor([&] { return IsTerminalConnected(number); }));
}

std::optional<LockMessage> Last(const ScriptedTerminal& terminal, NetMessageType type) {
  const std::vector<NetFramePtr> frames = terminal.Received(TypeByte(type));
  if (frames.empty()) return std::nullopt;
  return DecodeLockMessage(frames.back()->body());
}

// Each case in a process of its own, as the server's locks are the process's.
class OldHolder : public testing::TestWithParam<bool> {};

TEST_P(OldHolder, IsReportedAndTheNextWaiterGetsTheLockWhenItGoes) {
  const bool disconnect = GetParam();
  {
    NetworkSite server;
    ScriptedTerminal two(2), three(3);
    Join(two, 2);
    Join(three, 3);
    two.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA5", 0}));
    ASSERT_TRUE(two.WaitForType(TypeByte(kAcceptLock)));

    three.Send(kToServer, EncodeLockMessage({kTryLockAndReturn, "mesa5", 0}));
    ASSERT_TRUE(three.WaitForType(TypeByte(kLockStatus)));
    EXPECT_EQ(Last(three, kLockStatus)->value, 0) << "held for less than a second";

    server.clock.RunForMs(1100);
    three.Send(kToServer, EncodeLockMessage({kTryLockAndReturn, "mesa5", 0}));
    ASSERT_TRUE(three.WaitForType(TypeByte(kLockStatus), 2));
    EXPECT_EQ(Last(three, kLockStatus)->value, 1);

    three.Send(kToServer, EncodeLockMessage({kRequestLock, "mesa5", 7}));
    server.clock.RunForMs(500);
    EXPECT_TRUE(three.Received(TypeByte(kAcceptLock)).empty());
    if (disconnect) {
      two.Close();
    } else {
      two.Send(kToServer, EncodeLockMessage({kReleaseLock, "Mesa5", 0}));
    }
    ASSERT_TRUE(three.WaitForType(TypeByte(kAcceptLock))) << disconnect;
    EXPECT_EQ(Last(three, kAcceptLock)->value, 7);
    EXPECT_EQ(LockQueue("MESA5"), (std::vector<LockWaiter>{{3, 7}}));
  }
}

INSTANTIATE_TEST_SUITE_P(NamedLocks, OldHolder, testing::Values(false, true));

// The server, with terminals 2 and 3 joined and terminal 2 holding MESA5.
class HeldLock : public testing::Test {
 protected:
  void SetUp() override {
    Join(two, 2);
    Join(three, 3);
    two.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA5", 0}));
    ASSERT_TRUE(two.WaitForType(TypeByte(kAcceptLock)));
  }

  NetworkSite server;
  ScriptedTerminal two{2}, three{3};
};

TEST_F(HeldLock, ARequestRightAfterAReleaseIsNotLost) {
  // Both in one piece: the release waits in the queue, the request is answered at once.
  const NetFramePtr release =
      NetFrame::Create(2, kToServer, EncodeLockMessage({kReleaseLock, "MESA5", 0}));
  const NetFramePtr request =
      NetFrame::Create(2, kToServer, EncodeLockMessage({kRequestLock, "MESA5", 4}));
  Bytes both = two.Sealed(*release);
  const Bytes second = two.Sealed(*request);
  both.insert(both.end(), second.begin(), second.end());
  two.SendRaw(both);
  ASSERT_TRUE(two.WaitForType(TypeByte(kAcceptLock), 2));
  EXPECT_EQ(LockQueue("MESA5"), (std::vector<LockWaiter>{{2, 4}}));

  // The same with another terminal waiting: terminal 2 goes to the end of the line.
  three.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA5", 0}));
  ASSERT_TRUE(WaitFor([] { return LockQueue("MESA5").size() == 2; }));
  both = two.Sealed(*release);
  const Bytes again = two.Sealed(*request);
  both.insert(both.end(), again.begin(), again.end());
  two.SendRaw(both);
  ASSERT_TRUE(three.WaitForType(TypeByte(kAcceptLock)));
  EXPECT_EQ(LockQueue("MESA5"), (std::vector<LockWaiter>{{3, 0}, {2, 4}}));
}

TEST(NamedLocks, TheServerTakesItsOwnLocksThroughItself) {
  NetworkSite server;
  ScriptedTerminal two(2);
  Join(two, 2);
  EXPECT_EQ(GetLockStatus("MESA3"), kLockFree);
  EXPECT_TRUE(LockQueue("MESA3").empty()) << "asking creates nothing";
  EXPECT_EQ(TryLockAndReturn("MESA3", 0), kLockGranted);

  two.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA3", 0}));
  two.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA3", 0}));  // Keeps its place.
  ASSERT_TRUE(WaitFor([] { return LockQueue("MESA3").size() == 2; }));
  EXPECT_EQ(GetLockStatus("MESA3"), 0);
  NetReleaseLock("MESA3");
  ASSERT_TRUE(two.WaitForType(TypeByte(kAcceptLock)));
  EXPECT_EQ(LockQueue("MESA3"), (std::vector<LockWaiter>{{2, 0}}));

  // The import lock is the server's until its start-up is done.
  EXPECT_EQ(LockQueue("IMPORT"), (std::vector<LockWaiter>{{1, 0}}));
  server.clock.RunForMs(1100);
  EXPECT_EQ(RetryLockWhileShort("MESA3", 0), 1);
  two.Send(kToServer, EncodeLockMessage({kReleaseLock, "MESA3", 0}));
  ASSERT_TRUE(WaitFor([] { return LockQueue("MESA3").empty(); }));
  EXPECT_EQ(RetryLockWhileShort("MESA3", 0), 0);
}

TEST_F(HeldLock, ALostHoldersLastChangeReachesTheNextHolderBeforeTheLock) {
  three.Send(kToServer, EncodeLockMessage({kRequestLock, "MESA5", 0}));
  ASSERT_TRUE(WaitFor([] { return LockQueue("MESA5").size() == 2; }));

  // Its last change and its end arrive while the server waits for a reply of its own, so that the
  // change waits in the queue.
  two.Send(kToServer, CounterTransaction(100));
  two.Close();
  ASSERT_TRUE(
      WaitUntil([] { return !IsTerminalConnected(2); }, 10'000, Urgency::kUrgentOnly, "a reply"));
  ASSERT_TRUE(three.WaitForType(TypeByte(kAcceptLock)));
  const std::vector<NetFramePtr>& received = three.received();
  const auto first = [&](NetMessageType type) {
    return std::ranges::find_if(
               received,
               [&](const NetFramePtr& frame) { return frame->type() == TypeByte(type); }) -
           received.begin();
  };
  EXPECT_LT(first(kNetworkTransaction), first(kAcceptLock));
  EXPECT_EQ(doccounter.FindByKey(100, std::string("001"))->value, 1000);
  EXPECT_EQ(LockQueue("MESA5"), (std::vector<LockWaiter>{{3, 0}}));
}

// The server counts twice in a row, the first time for longer than a second: its own release went
// at once, so the second count finds the lock free.
TEST(NamedLocks, TheServerCountsAgainRightAfterALongCountOfItsOwn) {
  NetworkSite server;
  int counted = 0;
  for (int time = 0; time < 2; ++time) {
    EXPECT_TRUE(ChangeUnderLock("COUNT", [&] {
      ++counted;
      server.clock.AdvanceMs(1500);
    }));
    EXPECT_TRUE(LockQueue("COUNT").empty());
  }
  EXPECT_EQ(counted, 2);
}

// The server with terminal 2 holding the lock COUNT; `at_first_try` runs once, when the server
// first tries for it.
class CountHeldByTwo : public testing::Test {
 protected:
  void Hold(std::function<void()> at_first_try) {
    Join(two, 2);
    two.Send(kToServer, EncodeLockMessage({kRequestLock, "COUNT", 0}));
    ASSERT_TRUE(two.WaitForType(TypeByte(kAcceptLock)));
    ASSERT_TRUE(SetNetHandler(kTryLockAndReturn, [at_first_try](const NetMessage& message) mutable {
      HandleTryLockAndReturn(message);
      const std::optional<LockMessage> request = DecodeLockMessage(message.body);
      if (request && request->name == "COUNT" && at_first_try) std::exchange(at_first_try, {})();
    }));
  }
  ~CountHeldByTwo() override { SetNetHandler(kTryLockAndReturn, HandleTryLockAndReturn); }

  NetworkSite server;
  ScriptedTerminal two{2};
};

// The server, in the middle of work that it then drops, waits for the lock: a message from
// terminal 2 that the server handles meanwhile stores its own change, which stays stored whatever
// the waiting work does.
TEST_F(CountHeldByTwo, WhatTheServerHandlesWhileItWaitsIsNotDroppedWithItsWork) {
  Hold([&] {
    two.Send(kToServer, Bytes{TypeByte(kUserMessage), 'x'});
    two.Send(kToServer, EncodeLockMessage({kReleaseLock, "COUNT", 0}));
  });
  ASSERT_TRUE(SetNetHandler(kUserMessage, [](const NetMessage&) {
    static_cast<void>(SetConfigText("MSGKEY", "handled"));
  }));
  bool counted = false;
  {
    const Transaction dropped;
    EXPECT_TRUE(ChangeUnderLock("COUNT", [&] { counted = true; }));
  }
  SetNetHandler(kUserMessage, HandleUserMessage);
  EXPECT_TRUE(counted);
  EXPECT_EQ(GetConfigText("MSGKEY"), "handled");
  EXPECT_TRUE(LockQueue("COUNT").empty());
}

// Terminal 2 goes away while the server waits for the lock, after sending its change or before:
// the server is granted the lock, behind that change when it came, and counts on top of it; a
// change that never came counts nothing.
class LostCountHolder : public CountHeldByTwo, public testing::WithParamInterface<bool> {};

TEST_P(LostCountHolder, LeavesItsWholeChangeOrNoneAndTheServerCountsOnTop) {
  const bool sent = GetParam();
  Hold([&] {
    if (sent) two.Send(kToServer, CounterTransaction(100));
    two.Close();
  });
  EXPECT_TRUE(ChangeUnderLock("COUNT", [] {
    DocCounterRow row = doccounter.FindByKey(100, std::string("001"))
                            .value_or(DocCounterRow{.counter = 100, .doc_series = "001"});
    row.value += 1;
    Transaction transaction;
    EXPECT_TRUE(doccounter.InsertOrUpdate(row) && doccounter.Save() && transaction.Commit());
  }));
  EXPECT_EQ(doccounter.FindByKey(100, std::string("001"))->value, sent ? 1001 : 1);
  EXPECT_TRUE(LockQueue("COUNT").empty());
}

INSTANTIATE_TEST_SUITE_P(NamedLocks, LostCountHolder, testing::Values(false, true));

// A transaction that stores the image of table 5.
Bytes TableFiveImage(std::string_view image) {
  ByteWriter message;
  message.U8(TypeByte(kNetworkTransaction))
      .Append(SealTransaction(
          {FileWrite{.path = "temp\\gtrl0005.000",
                     .data = Bytes(AsBytes(image).begin(), AsBytes(image).end())}}));
  return message.Take();
}

TEST_F(HeldLock, AChangeOfATableThatAnotherTerminalHoldsIsRefusedAndTold) {
  three.Send(kToServer, TableFiveImage("three's"));
  ASSERT_TRUE(three.WaitForType(TypeByte(kUserMessage)));
  const ByteSpan told = three.Received(TypeByte(kUserMessage)).back()->body();
  EXPECT_EQ(AsText(told.subspan(1)),
            "Table 5 was being changed on another terminal: this change of it was not stored.");
  EXPECT_FALSE(ReadWholeFile("temp/gtrl0005.000"));
  EXPECT_TRUE(two.Received(TypeByte(kNetworkTransaction)).empty());

  // The holder's change is stored and passed on.
  two.Send(kToServer, TableFiveImage("two's"));
  ASSERT_TRUE(three.WaitForType(TypeByte(kNetworkTransaction)));
  EXPECT_EQ(ReadWholeFile("temp/gtrl0005.000"), "two's");
}

// A client's grant overtakes the transactions that the server stored and sent before it, which wait
// in the queue; they are applied before the lock counts, the other queued messages keep waiting.
TEST(NamedLocks, AClientsGrantCountsOnceTheChangesStoredBeforeItAreApplied) {
  POSTO = 2;
  std::vector<int> handled;
  const auto note = [&](const NetMessage& message) { handled.push_back(message.body[1]); };
  ASSERT_TRUE(SetNetHandler(kNetworkTransaction, note));
  ASSERT_TRUE(SetNetHandler(kUserMessage, note));
  ASSERT_TRUE(SetNetHandler(kAcceptLock, HandleAcceptLock));
  const auto from_server = [](NetMessageType type, int mark) {
    NetEnqueueOrRun(NetFrame::Create(kServerTerminal, 2,
                                     Bytes{TypeByte(type), static_cast<std::uint8_t>(mark)}));
  };
  bool sent = false;
  const SchedulerTask server(
      "server",
      [&] {
        if (sent) return false;
        sent = true;
        from_server(kNetworkTransaction, 1);
        from_server(kUserMessage, 2);
        from_server(kNetworkTransaction, 3);
        NetEnqueueOrRun(NetFrame::Create(kServerTerminal, 2,
                                         EncodeLockMessage({kAcceptLock, "MESA5", kLockGranted})));
        return true;
      },
      TaskFlag::kUrgent, 1);

  EXPECT_EQ(TryLockAndReturn("MESA5", 0), kLockGranted);
  EXPECT_EQ(handled, (std::vector<int>{1, 3}));
  EXPECT_EQ(QueuedNetMessageCount(), 1u);
  NetProcessQueuedMessages();
  EXPECT_EQ(handled, (std::vector<int>{1, 3, 2}));
  POSTO = kServerTerminal;
}

}  // namespace
