#include "payterm/link/payment_terminal_driver.h"

#include <gmock/gmock.h>

#include <random>

#include "core/error_queue.h"
#include "payterm/practice_terminal.h"
#include "payterm/terminal_on_a_pipe.h"
#include "screen/window.h"
#include "support/device_site.h"
#include "support/operator.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Reply = EpayReplySeen;

class PaymentTerminal : public TerminalOnAPipe<PracticeTerminal> {
 protected:
  PaymentTerminal() { Connect(std::make_shared<PracticeTerminal>()); }
};

TEST_F(PaymentTerminal, ARequestWhileAPaymentRunsIsRefusedAtOnceAndThePaymentGetsItsOwnReply) {
  Submit(1, 10.50);
  PollFor(10);
  EXPECT_EQ(AsBytes(Sent()).size(), DleFrame("P00001050").size());

  Submit(7, 3.00);
  ASSERT_THAT(replies, SizeIs(1));
  EXPECT_EQ(replies[0], (Reply{7, 1, 0, 0, "Terminal busy. Try again later"}));
  EXPECT_EQ(reply_headers[0], "gsfo>epay");
  EXPECT_TRUE(terminal->operation_running());

  TerminalSends("\x06");
  PollFor(10);
  TerminalAnswers("AApproved");
  PollFor(10);
  ASSERT_THAT(replies, SizeIs(2));
  EXPECT_EQ(replies[1], (Reply{1, 1, 1, 10.5, "Approved"}));
  EXPECT_FALSE(terminal->operation_running());
  EXPECT_EQ(terminal->pending_requests(), 0u);
}

// Whatever the terminal does, the payment's requester hears exactly once.
TEST_F(PaymentTerminal, EveryWayAPaymentEndsGivesExactlyOneReply) {
  struct Case {
    std::string name;
    std::function<void()> terminal;
    Reply reply;
  };
  const std::vector<Case> cases = {
      {"accepts", [this] { AcknowledgeAndAnswer("AOK"); }, {1, 1, 1, 12.5, "OK"}},
      {"refuses", [this] { AcknowledgeAndAnswer("RCard refused"); }, {1, 1, 0, 0, "Card refused"}},
      {"gives up without a word",
       [this] { AcknowledgeAndAnswer("X"); },
       {1, 1, 0, 0, "Transaction not completed"}},
      {"never acknowledges", [this] { PollFor(10000); }, {1, 1, 0, 0, "Terminal not responding"}},
      {"sends garbage, then nothing",
       [this] {
         TerminalSends("\x10\x02garbage\x10\x03\x7f\x10zz\x15");
         PollFor(10000);
       },
       {1, 1, 0, 0, "Terminal not responding"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    Connect(std::make_shared<PracticeTerminal>());
    Submit(1, 12.50);
    c.terminal();
    PollFor(1000);
    EXPECT_THAT(replies, ElementsAre(c.reply));
    EXPECT_FALSE(terminal->operation_running());
  }
}

TEST_F(PaymentTerminal, APeriodCloseThatTimesOutFailsWithoutAskingAboutTheTable) {
  Submit(Request(4, 0, epay::kClosePeriod));
  PollFor(10);
  TerminalSends("\x06");
  PollFor(PracticeTerminal::kReplyWait * 10 + 100);
  EXPECT_THAT(replies, ElementsAre(Reply{4, 1, 0, 0, "Communication Timeout"}));
}

// The terminal never confirmed the payment: only Yes closes the table, and a hurried Enter is No.
TEST_F(PaymentTerminal, APaymentThatTimesOutAsksWhetherToCloseTheTable) {
  for (const char* answer : {"Yes", "No", "Enter"}) {
    SCOPED_TRACE(answer);
    const bool close = std::string_view(answer) == "Yes";
    replies.clear();
    Connect(std::make_shared<PracticeTerminal>());
    Submit(2, 8.00);
    PollFor(10);
    TerminalSends("\x06");
    PollFor(10);
    clock.AdvanceMs(PracticeTerminal::kReplyWait * 10 + 100);
    Operator cashier([&] { terminal->Poll(); });
    EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
    EXPECT_TRUE(cashier.Shows("the card may not have been charged"));
    const Grob* no = cashier.Find("No");
    EXPECT_EQ(no->window()->focus(), no);
    if (close || std::string_view(answer) == "No") {
      cashier.Press(answer);
    } else {
      cashier.PressKey(key::kEnter);
    }
    EXPECT_TRUE(cashier.Finished());
    EXPECT_THAT(replies, ElementsAre(Reply{2, 1, close, close ? 8.0 : 0, "Communication Timeout"}));
  }
}

TEST_F(PaymentTerminal, AStopAnswersTheRunningPaymentAndOnlyAForcedOneStops) {
  Submit(1, 5.00);
  PollFor(10);
  EXPECT_FALSE(terminal->Stop(false));
  EXPECT_THAT(replies, IsEmpty());
  EXPECT_TRUE(terminal->Stop(true));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "Transaction not completed"}));
}

TEST_F(PaymentTerminal, ACancelEndsThePaymentWithoutAReply) {
  Submit(3, 5.00);
  PollFor(10);
  EXPECT_EQ(terminal->CancelEpayRequest("epay", 3), 0);
  EXPECT_FALSE(terminal->operation_running());
  AcknowledgeAndAnswer("AOK");
  EXPECT_THAT(replies, IsEmpty());

  // The terminal takes the next payment.
  Sent();
  Submit(4, 6.00);
  AcknowledgeAndAnswer("AOK");
  EXPECT_THAT(replies, ElementsAre(Reply{4, 1, 1, 6.0, "OK"}));
}

TEST_F(PaymentTerminal, WhereACancelDoesNotAbandonThePaymentItsLateReplyFindsNobody) {
  Connect(std::make_shared<PracticeTerminal>(
      PaymentTerminalDriver::Design{.commands = kPracticeCommands, .cancel_abandons = false}));
  Submit(3, 5.00);
  EXPECT_EQ(terminal->CancelEpayRequest("EPAY", 3), 0);
  EXPECT_TRUE(terminal->operation_running());
  AcknowledgeAndAnswer("AOK");
  EXPECT_THAT(replies, IsEmpty());
  EXPECT_FALSE(terminal->operation_running());
}

TEST_F(PaymentTerminal, RequestsThatAreNoPaymentStartNothing) {
  SMLnode shouting = Request(1, 5.00);
  shouting.Find("header.to")->SetText("EPAY");
  EXPECT_EQ(terminal->ParseEpayRequest(shouting), -1);
  SMLnode day_close = Request(2, 0);
  day_close.Find("data")->AddText("event", "DAY_CLOSE");
  EXPECT_EQ(terminal->ParseEpayRequest(day_close), -1);
  // Looked up without case, compared with it: queued, never started.
  Submit(Request(3, 5.00, "Epay"));
  Submit(Request(4, 0, "QUERY"));
  PollFor(100);
  EXPECT_EQ(Sent(), "");
  EXPECT_THAT(replies, IsEmpty());
  EXPECT_EQ(terminal->pending_requests(), 2u);
  EXPECT_EQ(terminal->CancelEpayRequest("nothing", 3), -1);
  EXPECT_EQ(terminal->pending_requests(), 2u);
}

TEST_F(PaymentTerminal, AmountsGoToTheTerminalInWholeCentsRoundedHalfAwayFromZero) {
  for (const auto& [value, frame] : std::vector<std::pair<double, std::string>>{
           {10.5, "P00001050"}, {-0.125, "P-0000013"}, {0.005, "P00000001"}}) {
    Connect(std::make_shared<PracticeTerminal>());
    Submit(1, value);
    PollFor(10);
    EXPECT_EQ(Sent(), AsText(DleFrame(frame))) << value;
  }
}

TEST_F(PaymentTerminal, AnAcceptedFrameIsAcknowledgedAfterAPauseAndABadOneAtOnce) {
  Submit(1, 1.00);
  PollFor(10);
  Sent();
  TerminalSends("\x06");
  PollFor(10);
  Bytes bad = DleFrame("AOK");
  bad.back() ^= 0x55;
  TerminalSends(AsText(bad));
  PollFor(10);
  EXPECT_EQ(Sent(), "\x15");
  EXPECT_THAT(replies, IsEmpty());
  TerminalAnswers("AOK");
  terminal->Poll();
  EXPECT_EQ(Sent(), "");
  clock.AdvanceMs(150);
  EXPECT_EQ(Sent(), "\x06");
  EXPECT_THAT(replies, SizeIs(1));
}

// Random bytes and frames at the driver: it never answers a payment twice, nor leaves it open.
TEST_F(PaymentTerminal, RandomFramesNeverGiveASecondReplyNorLeaveAPaymentOpen) {
  std::mt19937 random(28);
  const std::vector<std::string> answers = {"AOK", "Rno", "X", "Q", "", "A\x10\x10", "\x03\x02"};
  for (int round = 0; round < 200; ++round) {
    replies.clear();
    Submit(round, 1.00);
    for (int step = 0; step < 30 && terminal->operation_running(); ++step) {
      std::string bytes;
      switch (random() % 4) {
        case 0: bytes = "\x06"; break;
        case 1: bytes = AsText(DleFrame(answers[random() % answers.size()])); break;
        case 2:
          for (int n = random() % 40; n > 0; --n) bytes += static_cast<char>(random() % 256);
          break;
        case 3: clock.AdvanceMs(random() % 3000); break;
      }
      TerminalSends(bytes);
      PollFor(10);
    }
    PollFor(10000);
    if (terminal->operation_running()) {
      // Acknowledged and unanswered: the time-out asks, and the operator says no.
      clock.AdvanceMs(PracticeTerminal::kReplyWait * 10 + 100);
      Operator cashier([&] { terminal->Poll(); });
      cashier.Press("No");
    }
    ASSERT_THAT(replies, SizeIs(1)) << "round " << round;
    EXPECT_EQ(replies[0].id, round);
    Sent();
  }
}

}  // namespace
