#include "payterm/ccv/ccv.h"

#include <gmock/gmock.h>

#include <random>
#include <string>
#include <vector>

#include "core/error_queue.h"
#include "core/format.h"
#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "payterm/link/stx_frame.h"
#include "payterm/terminal_on_a_pipe.h"
#include "support/operator.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Reply = EpayReplySeen;

std::string Frame(std::string_view message) { return std::string(AsText(StxFrame(message))); }

// An answer with its result character at 26.
std::string Answer(char result, std::string_view code = "00D1") {
  std::string answer = std::string(code) + std::string(22, '0') + result;
  return answer + std::string(25, '0');
}

class CcvTerminal : public TerminalOnAPipe<Device0b060001> {
 protected:
  static constexpr int kTimeOutSeconds = 30;

  CcvTerminal() { Start(); }

  void Start(int time_out = kTimeOutSeconds) {
    DriverInfo settings("0B060001");
    settings.SetInt("TIME_OUT", time_out);
    auto driver = std::make_shared<Device0b060001>();
    driver->settings = settings;
    Connect(driver);
    PollFor(10);
    DiscardQueuedMessages();
  }

  void Acknowledge() {
    TerminalSends("\x06");
    PollFor(10);
  }
  void Answers(std::string_view answer) {
    TerminalSends(Frame(answer));
    PollFor(20);
  }
};

TEST_F(CcvTerminal, APurchaseGoesInOneFrameAndIsPaidOnItsAcceptance) {
  Submit(1, 12.5);
  PollFor(10);
  const std::string sent = Heard();
  ASSERT_THAT(sent, SizeIs(55));
  EXPECT_EQ(sent, Frame("00C1000000000"
                        "00000001250" +
                        std::string(20, ' ') + "00000400"));
  Acknowledge();
  PollFor(1000);
  EXPECT_THAT(replies, IsEmpty());
  Answers(Answer('0'));
  EXPECT_EQ(Heard(), "\x06");
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.5, "Successful payment"}));
  EXPECT_EQ(reply_headers[0], "gsfo>epay");
  EXPECT_FALSE(terminal->operation_running());
}

TEST_F(CcvTerminal, ARefusalIsToldByItsResultCharacter) {
  int id = 0;
  for (const auto& [result, reason] : std::vector<std::pair<char, std::string>>{
           {'1', "Not OK"},
           {'8', "Amount too high (> 99999,99)"},
           {'A', "Trx still busy with (loyalty) transaction."},
           {'Z', "Unknown error"}}) {
    SCOPED_TRACE(reason);
    replies.clear();
    Submit(++id, 3.00);
    PollFor(10);
    Heard();
    Acknowledge();
    Answers(Answer(result));
    EXPECT_THAT(replies, ElementsAre(Reply{id, 1, 0, 0, reason}));
  }
}

// Whether the terminal refuses every attempt or never answers, the purchase fails and is told.
TEST_F(CcvTerminal, ThreeAttemptsWithoutAcknowledgementFailThePurchase) {
  for (const std::string answer : {"", "\x15"}) {
    SCOPED_TRACE(answer.empty() ? "silent" : "NAK");
    replies.clear();
    Submit(2, 4.00);
    for (int attempt = 0; attempt < 3; ++attempt) {
      PollFor(10);
      EXPECT_THAT(Heard(), SizeIs(55)) << attempt;
      TerminalSends(answer);
      PollFor(answer.empty() ? 2100 : 10);
    }
    PollFor(10);
    EXPECT_EQ(Heard(), "") << "no fourth attempt";
    EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 0, 0, "Terminal is not responding"}));
    EXPECT_FALSE(terminal->operation_running());
  }
}

TEST_F(CcvTerminal, FramesOutOfTurnOrSpoiltAreRefusedAndForeignOnesIgnored) {
  Answers(Answer('0'));
  EXPECT_EQ(Heard(), "\x15") << "nothing awaited";
  Submit(1, 2.00);
  PollFor(10);
  Heard();
  Acknowledge();
  std::string spoilt = Frame(Answer('0'));
  spoilt.back() ^= 0x01;
  TerminalSends(spoilt);
  PollFor(10);
  EXPECT_EQ(Heard(), "\x15");
  Answers(Answer('0', "00E1"));
  EXPECT_EQ(Heard(), "");
  EXPECT_THAT(replies, IsEmpty());
  Answers(Answer('0'));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 2.00, "Successful payment"}));
  Submit(2, 3.00);
  Submit(3, 3.00);
  EXPECT_THAT(replies.back(), (Reply{3, 1, 0, 0, "Terminal busy. Try again later"}));
}

TEST_F(CcvTerminal, APaymentWithoutAnswerAsksWhetherToCloseTheTable) {
  for (const bool close : {true, false}) {
    replies.clear();
    Submit(4, 8.00);
    PollFor(10);
    Acknowledge();
    PollFor(kTimeOutSeconds * 1000 - 100);
    EXPECT_THAT(replies, IsEmpty());
    clock.AdvanceMs(200);
    Operator cashier([&] { terminal->Poll(); });
    EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
    cashier.Do([&] { PollFor(100); });
    cashier.Press(close ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    EXPECT_THAT(replies, ElementsAre(Reply{4, 1, close, close ? 8.0 : 0, "Communication Timeout"}));
    Heard();
    // The answer that comes after has nothing to answer.
    Answers(Answer('0'));
    EXPECT_EQ(Heard(), "\x15");
    EXPECT_THAT(replies, SizeIs(1));
  }
}

TEST_F(CcvTerminal, ANewTerminalHasTheDefaultsAndItsWindow) {
  DriverInfo info = NewDeviceRecord(kCcvType, kCcvType, 1);
  EXPECT_EQ(info.GetInt("TIME_OUT"), 240);
  EXPECT_EQ(info.GetText("NAME"), "CCV");
  Operator technician([&] { ConfigureDeviceSettings(kCcvType, info); });
  EXPECT_EQ(technician.Title(), "TPA CCV");
  technician.Press("Timeout (seconds)").Type("60").PressKey(key::kEnter);
  technician.Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_EQ(info.GetInt("TIME_OUT"), 60);
}

// Random bytes, acknowledgements, whole and cut frames and time at the driver: every purchase
// has exactly one reply, some paid and some not.
TEST_F(CcvTerminal, RandomFramesNeverGiveASecondReplyNorLeaveAPurchaseOpen) {
  constexpr int kLongTimeOut = 600;
  Start(kLongTimeOut);
  const std::vector<std::string> answers = {Answer('0'),         Answer('1'), Answer('A'),
                                            Answer('0', "00E1"), "00D1",      ""};
  std::mt19937 random(145);
  int paid = 0;
  int unpaid = 0;
  for (int round = 0; round < 150; ++round) {
    replies.clear();
    Submit(round, 1.00);
    for (int step = 0; step < 30 && terminal->operation_running(); ++step) {
      std::string bytes;
      switch (random() % 6) {
        case 0: bytes = "\x06"; break;
        case 1: bytes = "\x15"; break;
        case 2:
        case 3:
          bytes = Frame(answers[random() % answers.size()]);
          if (random() % 4 == 0) bytes.resize(random() % bytes.size());
          break;
        case 4:
          for (int n = random() % 40; n > 0; --n) bytes += static_cast<char>(random() % 256);
          break;
        case 5: clock.AdvanceMs(random() % 3000); break;
      }
      TerminalSends(bytes);
      PollFor(10);
    }
    PollFor(7000);
    if (terminal->operation_running()) {
      clock.AdvanceMs(kLongTimeOut * 1000);
      Operator cashier([&] { terminal->Poll(); });
      if (!cashier.Finished()) cashier.Press("No");
    }
    PollFor(100);
    ASSERT_THAT(replies, SizeIs(1)) << "round " << round;
    EXPECT_EQ(replies[0].id, round);
    (replies[0].reply == 1 ? paid : unpaid) += 1;
    Heard();
    DiscardQueuedMessages();
  }
  EXPECT_GT(paid, 0);
  EXPECT_GT(unpaid, 0);
}

}  // namespace
