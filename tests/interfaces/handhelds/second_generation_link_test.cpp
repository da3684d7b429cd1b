#include "interfaces/handhelds/second_generation_link.h"

#include <gmock/gmock.h>

#include "second_generation_fixture.h"

namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::Field;
using testing::IsEmpty;
using testing::SizeIs;

class SecondGenerationLink : public SecondGenerationSite {};

TEST_F(SecondGenerationLink, AHandheldsSequenceStartsWithAClearPingAndRunsFrom81To8FAndRound) {
  SendAntennaV2ScreenText(9, "Hello", "");
  clock.RunForMs(100);
  EXPECT_THAT(NewlySent(), ElementsAre(ClearPing(9)));

  Confirms(9, 0x80);
  std::vector<std::uint8_t> ids;
  for (int text = 0; text < 17; ++text) {
    if (text > 0) SendAntennaV2ScreenText(9, "Hello", "");
    clock.RunForMs(100);
    const std::vector<SentFrame> sent = NewlySent();
    ASSERT_THAT(sent, SizeIs(1));
    EXPECT_EQ(sent[0].ports, 0xEE);
    ids.push_back(sent[0].id);
    Confirms(9, sent[0].id);
  }
  EXPECT_THAT(ids, ElementsAre(0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B,
                               0x8C, 0x8D, 0x8E, 0x8F, 0x80, 0x81));
  EXPECT_EQ(QueuedAntennaV2Messages(), 0u);
}

TEST_F(SecondGenerationLink, EveryAntennaSendsAndAScreenTextHoldsTwoFieldsOf20) {
  SendAntennaV2ScreenText(9, "Table 12", "Request sent, and more");
  clock.RunForMs(100);
  Confirms(9, 0x80);
  clock.RunForMs(100);

  const std::vector<SentFrame> sent = Sent(kOtherAntenna);
  ASSERT_THAT(sent, SizeIs(2));
  EXPECT_EQ(Sent(kAntenna), sent);
  Bytes text(42, 0);
  text[0] = 1;
  std::ranges::copy(std::string_view("Table 12"), text.begin() + 1);
  std::ranges::copy(std::string_view("Request sent, an"), text.begin() + 21);
  EXPECT_EQ(sent[1], (SentFrame{0x81, 9, 0xEE, text}));
}

TEST_F(SecondGenerationLink, ASecondMessageWaitsForTheFirstsConfirmationButOtherHandheldsDoNot) {
  SendAntennaV2ScreenText(9, "first", "");
  SendAntennaV2ScreenText(9, "second", "");
  SendAntennaV2ScreenText(4, "other", "");
  clock.RunForMs(100);
  EXPECT_THAT(NewlySent(), ElementsAre(ClearPing(9), ClearPing(4)));

  Confirms(9, 0x80);
  clock.RunForMs(100);
  const std::vector<SentFrame> first = NewlySent();
  ASSERT_THAT(first, SizeIs(1));
  EXPECT_EQ(first[0].id, 0x81);
  Confirms(9, 0x81);
  clock.RunForMs(100);
  EXPECT_THAT(NewlySent(), ElementsAre(Field(&SentFrame::id, 0x82)));
}

TEST_F(SecondGenerationLink, AMessageNeverConfirmedIsSent15TimesThenRests30SecondsAndStartsAgain) {
  SendAntennaV2ScreenText(9, "Hello", "");

  const std::vector<int> times = SendTimes(kAntenna, 60000);

  const std::vector<int> first_cycle = {0,    500,   1000,  1500,  2500,  3500,  5500, 7500,
                                        9500, 11500, 13500, 15500, 17500, 19500, 21500};
  ASSERT_GE(times.size(), 16u);
  for (std::size_t send = 0; send < first_cycle.size(); ++send) {
    EXPECT_NEAR(times[send] - times[0], first_cycle[send], 100) << "send " << send;
  }
  // Given up at the next due retry, 2 s after the last send, and rested 30 s from then.
  EXPECT_NEAR(times[15] - times[0], 21500 + 2000 + 30000, 600);
  EXPECT_THAT(Sent(), Each(ClearPing(9)));
}

TEST_F(SecondGenerationLink, APingWakesARestingMessageAtOnce) {
  SendAntennaV2ScreenText(9, "Hello", "");
  const std::size_t cycle = SendTimes(kAntenna, 25000).size();
  ASSERT_EQ(cycle, 15u);
  NewlySent();

  Heard(0, 9, 0, {36});
  clock.RunForMs(100);

  EXPECT_THAT(NewlySent(), ElementsAre(ClearPing(9)));
}

TEST_F(SecondGenerationLink, ACopyFromASecondAntennaIsIgnoredAndARepeatedIdIsNotServedTwice) {
  SendAntennaV2ScreenText(9, "Hello", "");
  clock.RunForMs(100);
  NewlySent();
  // The hand-held clears its queue: heard twice, it is served once.
  Heard(0x83, 9, 0, {37});
  Heard(0x83, 9, 0, {37}, kOtherAntenna);
  EXPECT_TRUE(Logged("rcvd 5.9:00 < clear ping IGNORED"));
  EXPECT_EQ(QueuedAntennaV2Messages(), 0u);
  clock.RunForMs(100);
  EXPECT_THAT(NewlySent(), ElementsAre(Confirmation(9, 0x83)));

  SendAntennaV2ScreenText(9, "Again", "");
  clock.RunForMs(2000);
  Heard(0x83, 9, 0, {37});
  EXPECT_EQ(QueuedAntennaV2Messages(), 1u);  // Served again, it would have dropped the text.
  EXPECT_THAT(NewlySent(), Contains(Confirmation(9, 0x83)));
}

}  // namespace
