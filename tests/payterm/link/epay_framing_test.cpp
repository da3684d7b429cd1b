// The pieces of the shared design that need no driver: the DLE frames, the line's attempts and
// waits and the epay reply.

#include <gmock/gmock.h>

#include <random>

#include "payterm/link/dle_frame.h"
#include "payterm/link/epay_message.h"
#include "payterm/link/terminal_link.h"
#include "support/test_clock.h"

namespace {

using testing::ElementsAre;

std::vector<DleFrameReceiver::Event> Feed(DleFrameReceiver& receiver, ByteSpan bytes) {
  std::vector<DleFrameReceiver::Event> events;
  for (const std::uint8_t byte : bytes) {
    if (const auto event = receiver.Take(byte); event != DleFrameReceiver::Event::kNone) {
      events.push_back(event);
    }
  }
  return events;
}

TEST(DleFrame, DoublesEveryDleAndEndsWithTheXorOfWhatFollowsDleStx) {
  const Bytes frame =
      DleFrame(std::string_view("A\x10"
                                "B",
                                3));
  EXPECT_THAT(frame, ElementsAre(0x10, 0x02, 'A', 0x10, 0x10, 'B', 0x10, 0x03,
                                 'A' ^ 'B' ^ 0x10 ^ 0x10 ^ 0x10 ^ 0x03));

  DleFrameReceiver receiver;
  EXPECT_THAT(Feed(receiver, frame), ElementsAre(DleFrameReceiver::Event::kFrame));
  EXPECT_EQ(receiver.message(), std::string_view("A\x10"
                                                 "B",
                                                 3));
}

TEST(DleFrame, TheReceiverTellsAcksNaksAndBadFramesAndSkipsWhatLiesBetween) {
  using Event = DleFrameReceiver::Event;
  DleFrameReceiver receiver;
  Bytes bad = DleFrame("EPA");
  bad.back() ^= 1;
  Bytes bytes = {0x06, 'x', 0x10, 'y', 0x15};
  bytes.insert(bytes.end(), bad.begin(), bad.end());
  const Bytes good = DleFrame("OK");
  bytes.insert(bytes.end(), good.begin(), good.end());
  EXPECT_THAT(Feed(receiver, bytes),
              ElementsAre(Event::kAck, Event::kNak, Event::kBadFrame, Event::kFrame));
  EXPECT_EQ(receiver.message(), "OK");
}

TEST(DleFrame, RandomBytesNeverOverfillTheReceiver) {
  std::mt19937 random(7);
  DleFrameReceiver receiver;
  for (int n = 0; n < 200000; ++n) {
    // Mostly DLE and frame bytes, so that long frames begin and end.
    const int pick = random() % 8;
    const std::uint8_t byte = pick == 0   ? 0x10
                              : pick == 1 ? 0x02
                              : pick == 2 ? 0x03
                                          : random() % 256;
    if (receiver.Take(byte) == DleFrameReceiver::Event::kFrame) {
      EXPECT_LE(receiver.message().size(), DleFrameReceiver::kCapacity);
    }
  }
  std::string longest(3000, 'a');
  EXPECT_THAT(Feed(receiver, DleFrame(longest)), ElementsAre());
  EXPECT_THAT(Feed(receiver, DleFrame("after")), ElementsAre(DleFrameReceiver::Event::kFrame));
}

class Link : public testing::Test {
 protected:
  using Step = TerminalLink::Step;
  using Ack = TerminalLink::Ack;

  // A message sent, with an ACK wait of 2 s and a reply wait of 10 s.
  Link() {
    link.Begin(1000);
    EXPECT_EQ(link.Next(Ack::kNone), Step::kSend);
  }

  TestClock clock;
  TerminalLink link{200};
};

TEST_F(Link, SendsThreeTimesWhileUnansweredThenGivesUp) {
  EXPECT_EQ(link.Next(Ack::kNak), Step::kSend);
  clock.AdvanceMs(2000);
  EXPECT_EQ(link.Next(Ack::kNone), Step::kWait);
  clock.AdvanceMs(50);
  EXPECT_EQ(link.Next(Ack::kNone), Step::kSend);
  clock.AdvanceMs(2050);
  EXPECT_EQ(link.Next(Ack::kNone), Step::kNoAnswer);
  EXPECT_FALSE(link.active());
}

TEST_F(Link, OnceAcknowledgedItWaitsForTheReplyUntilTheTimeOut) {
  EXPECT_EQ(link.Next(Ack::kAck), Step::kWait);
  EXPECT_TRUE(link.waiting_for_reply());
  clock.AdvanceMs(10000);
  EXPECT_EQ(link.Next(Ack::kNone), Step::kWait);
  clock.AdvanceMs(50);
  EXPECT_EQ(link.Next(Ack::kNone), Step::kTimedOut);
}

TEST(EpayMessage, AReplyTurnsTheRequestsHeaderRoundAndKeepsItsCommand) {
  SMLnode request = MakeEpayRequest("epay", 7);
  const SMLnode reply = MakeEpayReply(request, true, 12.5, "Successful payment");
  EXPECT_EQ(reply.GetText("header.to"), "gsfo");
  EXPECT_EQ(reply.GetText("header.from"), "epay");
  EXPECT_EQ(reply.GetText("command.name"), "epay");
  EXPECT_EQ(reply.GetInt("command.id"), 7);
  EXPECT_EQ(reply.GetInt("command.reply"), 1);
  EXPECT_EQ(reply.GetInt("data.reply"), 1);
  EXPECT_EQ(reply.GetDouble("data.paid"), 12.5);
  EXPECT_EQ(reply.GetText("data.reason"), "Successful payment");

  // Nothing paid writes no paid leaf; a request without header or command gets the defaults.
  const SMLnode bare = MakeEpayReply(SMLnode("msg"), false, 0, "no");
  EXPECT_EQ(bare.Find("data.paid"), nullptr);
  EXPECT_EQ(bare.GetText("header.to"), "gsfo");
  EXPECT_EQ(bare.GetText("command.name"), "epay");
  EXPECT_EQ(bare.GetText("command.id"), "0");
}

}  // namespace
