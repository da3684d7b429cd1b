#include "interfaces/handhelds/first_generation_requests.h"

#include <gmock/gmock.h>

#include "core/settings.h"
#include "devices/handheld_messages.h"
#include "service/handhelds/radio_request.h"
#include "service/handhelds/radio_send_queue.h"
#include "support/handheld_site.h"

namespace {

using testing::Each;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr std::uint32_t kReceiver = 0x03010001;
constexpr std::uint32_t kOtherReceiver = 0x03010003;

class FirstGenerationRequests : public HandheldSite {
 protected:
  FirstGenerationRequests() : HandheldSite(kReceiver, {kReceiver, kOtherReceiver}) {
    StartAntennaRequestsTask();
  }
  ~FirstGenerationRequests() override { StopAntennaRequestsTask(); }

  // FROM_ANTENA from terminal 2, which has the receiver, and the idle passes that follow.
  void Heard(const HandheldPacket& packet, std::uint32_t receiver = kReceiver) {
    const Bytes message = FromAntenaMessage(receiver, packet.Encoded());
    HandleFromAntena({message, 2});
    clock.RunForMs(10);
  }
  // An answer queued for the hand-held.
  void Answer(int handheld) {
    const ServedRadioRequest served(handheld, RadioRequest{.letter = 'P', .handheld = handheld},
                                    {});
    RadioTerminalWriteLine("Request sent", RadioResult::kDone);
  }
  static int Served(std::string_view letter_and_handheld) {
    return static_cast<int>(std::ranges::count_if(RadioLog(), [&](const std::string& line) {
      return line.find("(com) " + std::string(letter_and_handheld) + " ") != std::string::npos;
    }));
  }
};

TEST_F(FirstGenerationRequests, AQueryFromAnUnusedHandheldIsAnsweredCommandReleasedUntilAReceipt) {
  Heard({.letter = 'O', .order = 1, .aux = 3, .pairs = {{905, 1234}}});

  const std::vector<int> times = SendTimes(kReceiver, 40000);

  ASSERT_EQ(times.size(), 7u);
  const int seconds[] = {0, 3, 6, 10, 14, 18, 25};
  for (std::size_t send = 0; send < times.size(); ++send) {
    EXPECT_NEAR(times[send] - times[0], seconds[send] * 1000, 100) << "send " << send;
  }
  EXPECT_EQ(MessagesTo(kReceiver)[0], HandheldTextMessage(7, "Command released"));

  Heard({.letter = 'O', .order = 2, .aux = 3, .pairs = {{905, 1234}}});
  SendTimes(kReceiver, 3000);
  Heard({.letter = 'R', .order = 3});
  EXPECT_EQ(SendTimes(kReceiver, 30000).size(), 0u);
  EXPECT_EQ(MessagesTo(kReceiver).size(), 9u);
}

TEST_F(FirstGenerationRequests, AReceiptOrADeliveryEndsTheRepeatsOfTheOldestAnswer) {
  Answer(7);
  Answer(7);
  Heard({.letter = 'R', .order = 2});
  EXPECT_EQ(QueuedRadioMessages(), 1u);

  const Bytes delivered = UploadDeliveredMessage(kReceiver, 7);
  HandleFromAntena({delivered, 2});
  EXPECT_EQ(QueuedRadioMessages(), 0u);
}

TEST_F(FirstGenerationRequests, APacketSentAgainIsServedOnceAndANewOneEndsWhatWasSentBefore) {
  const HandheldPacket order{.letter = 'P', .order = 5, .pairs = {{11, 2}}};
  Heard(order);  // Answered: nobody is clocked in on hand-held 7.
  clock.RunForMs(200);
  ASSERT_EQ(MessagesTo(kReceiver).size(), 1u);
  Answer(7);  // Waits behind the first, unsent.
  Heard(order);
  EXPECT_TRUE(Logged("(com) rejecting repeated packet"));
  EXPECT_EQ(QueuedRadioMessages(), 2u);  // Served again, it would have dropped the first answer.

  Heard({.letter = 'S', .order = 6});
  EXPECT_EQ(QueuedRadioMessages(), 2u)
      << "the answer sent is dropped; the one not sent yet stays, before the new request's";
  clock.RunForMs(200);
  ASSERT_EQ(MessagesTo(kReceiver).size(), 2u);
  EXPECT_EQ(MessagesTo(kReceiver)[1], HandheldTextMessage(7, "Request sent"));
}

TEST_F(FirstGenerationRequests, APacketOfTooManyPairsOrFewerThanItSaysIsDroppedWholeAndLogged) {
  std::vector<std::pair<int, int>> many(35, {11, 1});
  const struct {
    HandheldPacket packet;
    std::string_view logged;
  } cases[] = {
      {{.letter = 'P', .order = 1, .pairs = many}, "35 pairs, more than a hand-held sends"},
      {{.letter = 'P', .order = 2, .pairs = {{11, 1}, {12, 1}}, .extra_count = 1},
       "3 pairs announced, 8 bytes came"},
      {{.letter = 'R', .order = 3, .pairs = {{11, 1}}, .extra_count = 1},
       "2 pairs announced, 4 bytes came"},
  };
  for (const auto& [packet, logged] : cases) {
    Heard(packet);
    EXPECT_TRUE(Logged(logged)) << logged;
  }
  EXPECT_EQ(Served("P from 7"), 0);
  EXPECT_EQ(Served("R from 7"), 0);

  many.pop_back();
  Heard({.letter = 'P', .order = 4, .pairs = many});
  EXPECT_EQ(Served("P from 7"), 1);
}

TEST_F(FirstGenerationRequests, TheQuantitiesOfAnEmployeeCommandThePinsNeverReachTheLog) {
  Heard({.letter = 'O', .order = 1, .aux = 1, .pairs = {{905, 4321}}});
  Heard({.letter = 'P', .order = 2, .pairs = {{11, 3}}});

  EXPECT_EQ(Served("O from 7"), 1);
  EXPECT_TRUE(Logged("  (com) cod 905"));
  EXPECT_TRUE(Logged("  (com) cod 11 qt 3"));
  EXPECT_THAT(RadioLog(), Each(Not(HasSubstr("4321"))));
}

TEST_F(FirstGenerationRequests, AnswersGoThroughTheReceiverThatHeardTheHandheldLast) {
  Heard({.letter = 'P', .order = 1}, kOtherReceiver);
  EXPECT_EQ(BestAntennaForTerminal(7), 3);
  Answer(7);
  clock.RunForMs(200);

  EXPECT_THAT(MessagesTo(kReceiver), IsEmpty());
  EXPECT_EQ(MessagesTo(kOtherReceiver).size(), 1u);
}

TEST_F(FirstGenerationRequests, AHandheldHeardThroughSlotZeroHoldsNoOtherHandheldsAnswers) {
  constexpr std::uint32_t kHundredthReceiver = 0x03010064;
  Heard({.letter = 'R', .handheld = 7, .order = 1}, kHundredthReceiver);
  Heard({.letter = 'R', .handheld = 8, .order = 1});
  EXPECT_EQ(BestAntennaForTerminal(7), 0);
  Answer(7);
  Answer(8);
  clock.RunForMs(300);
  EXPECT_THAT(MessagesTo(kReceiver), testing::ElementsAre(HandheldTextMessage(8, "Request sent")))
      << "the answer to hand-held 8 does not wait behind the one that cannot go";
  EXPECT_EQ(QueuedRadioMessages(), 2u);

  // Heard again elsewhere, though only repeating itself.
  Heard({.letter = 'R', .handheld = 7, .order = 1}, kOtherReceiver);
  clock.RunForMs(300);
  EXPECT_THAT(MessagesTo(kOtherReceiver),
              testing::ElementsAre(HandheldTextMessage(7, "Request sent")));
}

TEST_F(FirstGenerationRequests, OnlyTheServerServesThem) {
  ApplyTerminalSettings(2);
  Heard({.letter = 'P', .order = 1});
  ApplyTerminalSettings(1);
  EXPECT_EQ(Served("P from 7"), 0);
}

TEST(RadioPaymentAux, TheMethodAndPrintFlagAsTheTableServiceReadsThem) {
  const std::pair<int, int> cases[] = {{0, 1},    {1, 1},     {3, 3},  {7, 7},  {8, 0x81},
                                       {9, 0x81}, {11, 0x83}, {12, 1}, {14, 2}, {20, 0x81}};
  for (const auto& [sent, read] : cases) EXPECT_EQ(RecodePaymentAux(sent), read) << sent;
}

}  // namespace
