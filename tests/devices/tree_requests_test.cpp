/*
 * Tests the list of requests that wait for a reply, kept by command and id. Add files a callback
 * under the command and id of its document, Dispatch takes an incoming document and calls and
 * removes the matching ones, and Cancel removes them without a call. Old requests are dropped
 * during Dispatch, so the clock matters only when a document arrives.
 */
#include "devices/tree_requests.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/sml.h"
#include "support/test_clock.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The command names that the list accepts, compared without regard to case. With any other name
// Add answers false, and Dispatch and Cancel answer -1.
constexpr TreeCommand kCommands[] = {
    {"QUERY", kQueryCommand}, {"EPAY", kEpayCommand}, {"SHOWMESSAGE", kShowMessageCommand}};

// Gives the three values that are matched on: the name, the id, and a reply flag that is 1 for an
// answer and 0 for a request.
SMLnode Document(std::string_view command, int id, int reply) {
  SMLnode document("msg");
  document.AddElement("command").AddText("name", command);
  document.Find("command")->AddInt("id", id);
  document.Find("command")->AddInt("reply", reply);
  return document;
}

class TreeRequests : public testing::Test {
 protected:
  TreeReplyCallback Note(std::string who) {
    // Copies the name into the callback, which runs long after the argument is gone.
    return [this, who](const SMLnode& reply) {
      called.push_back(who + ":" + reply.GetText("command.id"));
    };
  }

  TestClock clock;
  PendingTreeRequests pending{kCommands};
  std::vector<std::string> called;
};

TEST_F(TreeRequests, AReplyCallsEveryRequesterOfItsCommandAndIdOnce) {
  EXPECT_TRUE(pending.Add(Document("query", 1, 0), Note("first")));
  EXPECT_TRUE(pending.Add(Document("Query", 2, 0), Note("second")));
  EXPECT_TRUE(pending.Add(Document("QUERY", 2, 0), Note("third")));
  EXPECT_FALSE(pending.Add(Document("other", 2, 0), Note("unknown")));

  EXPECT_EQ(pending.Dispatch(Document("QUERY", 2, 1)), 0);
  // The first reply used up both requests with id 2, so the second calls nobody; the result is 0
  // all the same, as the command is known.
  EXPECT_EQ(pending.Dispatch(Document("QUERY", 2, 1)), 0);
  EXPECT_THAT(called, ElementsAre("second:2", "third:2"));
  EXPECT_EQ(pending.size(), 1u);

  // Not a reply, another command, or none: nobody is called.
  EXPECT_EQ(pending.Dispatch(Document("QUERY", 1, 0)), 0);
  EXPECT_EQ(pending.Dispatch(Document("EPAY", 1, 1)), 0);
  EXPECT_EQ(pending.Dispatch(Document("nothing", 1, 1)), -1);
  EXPECT_EQ(pending.Dispatch(SMLnode("msg")), -1);
  EXPECT_THAT(called, ElementsAre("second:2", "third:2"));
}

TEST_F(TreeRequests, UnansweredRequestsAreForgottenTenMinutesOnAtTheNextReply) {
  EXPECT_TRUE(pending.Add(Document("EPAY", 1, 0), Note("old")));
  clock.AdvanceMs(599000);
  EXPECT_TRUE(pending.Add(Document("EPAY", 2, 0), Note("new")));
  clock.AdvanceMs(2000);
  // The reply matches neither request but triggers the clean-up: the first is now 601 seconds old
  // and goes, the second is 2 seconds old and stays.
  EXPECT_EQ(pending.Dispatch(Document("EPAY", 9, 1)), 0);
  EXPECT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending.Dispatch(Document("EPAY", 1, 1)), 0);
  EXPECT_THAT(called, IsEmpty());
}

TEST_F(TreeRequests, ACancelForgetsOnlyThatCommandAndId) {
  EXPECT_TRUE(pending.Add(Document("EPAY", 1, 0), Note("a")));
  EXPECT_TRUE(pending.Add(Document("EPAY", 2, 0), Note("b")));
  EXPECT_EQ(pending.Cancel("unknown", 1), -1);
  EXPECT_EQ(pending.Cancel("epay", 1), 0);
  EXPECT_EQ(pending.size(), 1u);
  // A late answer to a cancelled request is accepted quietly, without a call.
  EXPECT_EQ(pending.Dispatch(Document("EPAY", 1, 1)), 0);
  EXPECT_THAT(called, IsEmpty());
}

TEST_F(TreeRequests, AShownMessageIsQueuedAsAWarningReplyOrNot) {
  SMLnode message = Document("SHOWMESSAGE", 0, 0);
  message.AddElement("data").AddText("text", "Hello");
  // No request was added and the reply flag is 0, yet the text is queued: this command is carried
  // out on arrival. The missing error type marks the message as a warning.
  EXPECT_EQ(pending.Dispatch(message), 0);
  EXPECT_EQ(TakeQueuedMessage(), (QueuedMessage{std::nullopt, "Hello"}));
}

}  // namespace
