// What all applications' resources hold together stays below the server's bounds. Each request
// beyond them is refused before it allocates, so these tests ask for more than the bounds without
// the terminal taking that memory.

#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "core/error_queue.h"
#include "object_server_fixture.h"
#include "screen/window.h"

namespace {

constexpr std::int64_t kMiB = 1 << 20;

void ExpectRefused(const SMLnode& reply, std::string_view what) {
  EXPECT_EQ(ReplyStatus(reply), -1) << what;
  EXPECT_EQ(ReplyResult(reply), "Not enough memory") << what;
}

TEST_F(ObjectServerTest, BoundsThePixelsOfAllConnectionsBitmaps) {
  const std::int64_t before = WServerPixelsHeld();
  WServerTestClient first(port);
  WServerTestClient second(port);
  ASSERT_EQ(ReplyResult(first.Call(0, "CreateObject", {"Bitmap", "0"})), "1");
  ASSERT_EQ(ReplyResult(second.Call(0, "CreateObject", {"Bitmap", "0"})), "1");
  ASSERT_EQ(ReplyStatus(first.Call(1, "Init", {"2048", "2048"})), 0);
  EXPECT_EQ(WServerPixelsHeld() - before, 2048 * 2048);

  // The other connection's largest bitmap would pass what both may hold.
  ExpectRefused(second.Call(1, "Init", {"4096", "4096"}), "Init");
  ExpectRefused(second.Call(1, "SetSize", {"4096", "4096"}), "SetSize");
  ASSERT_EQ(ReplyStatus(second.Call(1, "Init", {"64", "64"})), 0);
  ASSERT_EQ(ReplyStatus(second.Call(1, "Plot", {"63", "63", "30"})), 0);
  ExpectRefused(second.Call(1, "ScaleUp", {"64"}), "ScaleUp");
  // The refusals changed nothing.
  EXPECT_EQ(ReplyResult(second.Call(1, "Pixel", {"63", "63"})), "30");
  EXPECT_EQ(WServerPixelsHeld() - before, 2048 * 2048 + 64 * 64);

  // What shrinks or goes gives its pixels back.
  ASSERT_EQ(ReplyStatus(first.Call(1, "SetSize", {"16", "16"})), 0);
  EXPECT_EQ(WServerPixelsHeld() - before, 16 * 16 + 64 * 64);
  ASSERT_EQ(ReplyStatus(second.Call(1, "Crop", {"0", "0", "31", "31"})), 0);
  EXPECT_EQ(WServerPixelsHeld() - before, 16 * 16 + 32 * 32);
  ASSERT_EQ(ReplyStatus(second.Call(0, "DeleteObject", {"1"})), 0);
  EXPECT_EQ(WServerPixelsHeld() - before, 16 * 16);
}

// Copies fill the bound, so that little has to be sent.
TEST_F(ObjectServerTest, BoundsWhatAllResourcesHold) {
  const std::int64_t before = WServerContentHeld();
  auto first = std::make_unique<WServerTestClient>(port);
  WServerTestClient second(port);
  ASSERT_EQ(ReplyResult(first->Call(0, "CreateObject", {"PrintJob", "0"})), "1");
  const std::int64_t empty = WServerContentHeld() - before;
  for (int line = 0; line < 16; ++line) {
    ASSERT_EQ(ReplyStatus(first->Call(1, "AddCr", {std::string(32'000, 'x')})), 0);
  }
  const std::int64_t job = WServerContentHeld() - before;
  EXPECT_GE(job, 16 * 32'000);
  int copies = 0;
  for (int id = 2;; ++id) {
    ASSERT_EQ(ReplyResult(first->Call(0, "CreateObject", {"PrintJob", "0"})), std::to_string(id));
    const SMLnode reply = first->Call(id, "CopyFrom", {"1"});
    if (ReplyStatus(reply) != 0) {
      ExpectRefused(reply, "CopyFrom");
      EXPECT_EQ(ReplyResult(first->Call(id, "LineCount")), "0");
      break;
    }
    ASSERT_LT(++copies, 100);
  }
  const std::int64_t held = WServerContentHeld();
  EXPECT_LE(held, kWServerMostContent);
  EXPECT_GT(held + job, kWServerMostContent);
  EXPECT_EQ(held - before, (copies + 1) * job + empty);

  // The other connection is refused what would pass the bound: the text it carries, a grid's
  // cells before they are made.
  ASSERT_EQ(ReplyResult(second.Call(0, "CreateObject", {"Memo", "0"})), "1");
  ASSERT_EQ(ReplyResult(second.Call(0, "CreateObject", {"WGrid", "0"})), "2");
  const std::string text(kWServerMostContent - held, 'x');
  ExpectRefused(second.Call(1, "SetText", {text}), "SetText");
  EXPECT_EQ(ReplyResult(second.Call(1, "GetText")), "");
  ExpectRefused(second.Call(2, "SetSize", {"1000", "100"}), "SetSize");
  EXPECT_EQ(ReplyResult(second.Call(2, "GetRowCount")), "0");
  EXPECT_EQ(WServerContentHeld(), held);
  // A query's table is kept only when it fits.
  ASSERT_EQ(ReplyResult(second.Call(0, "CreateObject", {"WTable", "0"})), "3");
  const std::string filling(kWServerMostContent - held - 64, 'x');
  ASSERT_EQ(ReplyStatus(second.Call(1, "SetText", {filling})), 0);
  const std::string query = "AddRecord(Field(code,N,1,6,0),7)";
  ExpectRefused(second.Call(0, "Query", {query, "3"}), "Query");
  EXPECT_EQ(ReplyResult(second.Call(3, "Size")), "0");
  const std::int64_t filled = WServerContentHeld();

  // What a resource held is given back when it holds less, and when it goes.
  ASSERT_EQ(ReplyStatus(first->Call(2, "Clear")), 0);
  EXPECT_EQ(WServerContentHeld(), filled - (job - empty));
  ASSERT_EQ(ReplyStatus(first->Call(0, "DeleteObject", {"3"})), 0);
  EXPECT_EQ(WServerContentHeld(), filled - (job - empty) - job);
  first.reset();
  ASSERT_TRUE(ConnectionsAre(1));
  EXPECT_EQ(WServerContentHeld() - before, static_cast<std::int64_t>(filling.size()));
  EXPECT_EQ(ReplyStatus(second.Call(0, "Query", {query, "3"})), 0);
  EXPECT_EQ(ReplyResult(second.Call(3, "Size")), "1");
  EXPECT_EQ(ReplyStatus(second.Call(1, "SetText", {text})), 0);
  EXPECT_EQ(ReplyStatus(second.Call(2, "SetSize", {"1000", "100"})), 0);
  EXPECT_EQ(ReplyResult(second.Call(2, "GetRowCount")), "1000");
}

TEST_F(ObjectServerTest, BoundsTheResourcesOfAllConnections) {
  WServerTestClient first(port);
  WServerTestClient second(port);
  const int room = kWServerMostResources - ResourceCount();
  for (int i = 0; i < room; ++i) {
    ASSERT_EQ(ReplyStatus(first.Call(0, "CreateObject", {"Label", "0"})), 0) << i;
  }
  ExpectRefused(second.Call(0, "CreateObject", {"Label", "0"}), "CreateObject");
  ExpectRefused(first.Call(0, "CreateObjectWithID", {"Label", "0", "9999"}), "CreateObjectWithID");
  EXPECT_EQ(ResourceCount(), kWServerMostResources);
  ASSERT_EQ(ReplyStatus(first.Call(0, "DeleteObject", {"1"})), 0);
  EXPECT_EQ(ReplyResult(second.Call(0, "CreateObject", {"Label", "0"})), "1");
}

// Dialogs, clips and presses that an application queues and nobody takes are not kept without end.
TEST_F(ObjectServerTest, BoundsWhatAnApplicationQueues) {
  WServerTestClient client(port);
  for (int i = 0; QueuedMessageCount() < kWServerMostDialogs; ++i) {
    ASSERT_EQ(ReplyStatus(client.Call(0, "Warning", {"Warning " + std::to_string(i)})), 0);
  }
  ExpectRefused(client.Call(0, "Warning", {"One more"}), "Warning");
  ExpectRefused(client.Call(0, "Error", {"0", "One more"}), "Error");
  EXPECT_EQ(QueuedMessageCount(), kWServerMostDialogs);
  DiscardQueuedMessages();
  ExpectRefused(client.Call(0, "Warning", {std::string(kWServerLongestDialog + 1, 'x')}),
                "a long warning");
  EXPECT_EQ(QueuedMessageCount(), 0);

  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Bitmap", "0"})), "1");
  ASSERT_EQ(ReplyStatus(client.Call(1, "Init", {"8", "8"})), 0);
  int pushed = 0;
  while (ReplyStatus(client.Call(1, "ClipPush", {"0", "0", "7", "7"})) == 0 && pushed < 10'000) {
    ++pushed;
  }
  EXPECT_EQ(pushed, 256);
  EXPECT_EQ(ReplyStatus(client.Call(1, "ClipPop")), 0);
  EXPECT_EQ(ReplyStatus(client.Call(1, "ClipPush", {"0", "0", "7", "7"})), 0);

  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Window", "0"})), "2");
  ASSERT_EQ(ReplyResult(client.Call(0, "CreateObject", {"Button", "0"})), "3");
  ASSERT_EQ(ReplyStatus(client.Call(2, "Init", {"2", "2", "30", "20", "Presses"})), 0);
  ASSERT_EQ(ReplyStatus(client.Call(3, "Init", {"2", "1", "1", "10", "6", "Go", "7", "0", "0"})),
            0);
  for (std::size_t i = 0; i < kMostWaitingPresses + 10; ++i) {
    ASSERT_EQ(ReplyResult(client.Call(3, "Click", {"0", "0", "1"})), "7");
  }
  std::size_t waiting = 0;
  ForEachResource([&](WServerResource& resource) {
    if (resource.window_data) waiting += resource.window_data->results.size();
  });
  EXPECT_EQ(waiting, kMostWaitingPresses);
  EXPECT_EQ(ReplyResult(client.Call(2, "DoEvents", {"0", "0"})), "7");
}

}  // namespace
