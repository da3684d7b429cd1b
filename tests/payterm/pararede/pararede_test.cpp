/*
 * Plays a ParaRede terminal on a pipe and checks the exchange that a payment goes through: a
 * status request, an open period, the purchase, and one reply to the requester. Each message is
 * framed and acknowledged with 0x06 or refused with 0x15, and the tests supply the terminal's half
 * of that by hand. What the driver learns of the period outlives a successful payment, so a test
 * that needs an unknown period connects a new driver. Where the driver asks the cashier a
 * question, an Operator has to be there to answer it.
 */
#include "payterm/pararede/pararede.h"

#include <gmock/gmock.h>

#include <random>

#include "core/error_queue.h"
#include "core/format.h"
#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "payterm/terminal_on_a_pipe.h"
#include "screen/keys.h"
#include "support/operator.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Reply = EpayReplySeen;

// The terminal's status reply: its result, and from offset 25 its status.
std::string StatusReply(std::string_view result, int status) {
  // With a three-character result the status lands at 6 + 3 + 16 = 25. StatusReply("000", 1) is 26
  // characters long, its last one the 1.
  return Format("M00101%s%-16s%d", result, "", status);
}
// The terminal's purchase reply: its result and its 16-character status text.
std::string PurchaseReply(std::string_view result, std::string_view text = "PAGAM. EFECTUADO") {
  // A shorter text is padded, so the reply is 6 + 3 + 16 = 25 characters long with a
  // three-character result.
  return Format("C00001%s%-16s", result, text);
}

// The constructor connects a driver without polling it, so a test that does not call Restart first
// polls for 10 ms to bring it out of its start.
class ParaRede : public TerminalOnAPipe<Device0b020001> {
 protected:
  ParaRede() {
    DiscardQueuedMessages();
    Connect(NewDriver());
  }

  // A time_out of 0 leaves TIME_OUT unset, and the driver then works with its own default.
  static std::shared_ptr<Device0b020001> NewDriver(int time_out = 0) {
    auto driver = std::make_shared<Device0b020001>();
    driver->dev_id = kParaRedeType;
    if (time_out != 0) driver->settings.SetInt("TIME_OUT", time_out);
    return driver;
  }
  void Restart(int time_out = 0) {
    Connect(NewDriver(time_out));
    PollFor(10);
  }

  std::string Framed(std::string_view message) { return std::string(AsText(DleFrame(message))); }

  // The terminal takes what was sent, and answers it in a frame.
  void TerminalTakesAndAnswers(std::string_view answer) {
    // The order matters: the first poll lets the driver send, the 0x06 acknowledges that message,
    // and only then does the answer come. The last 200 ms let the driver take the answer and send
    // what follows from it.
    PollFor(10);
    TerminalSends("\x06");
    PollFor(10);
    TerminalAnswers(answer);
    PollFor(200);
  }
  // The status request goes out, and the terminal reports its period open.
  void AsksForTheStatus() {
    PollFor(10);
    // Heard() is compared whole, so this also proves that nothing was sent before the status
    // request.
    EXPECT_EQ(Heard(), Framed("M00101P7"));
    TerminalSends("\x06");
    PollFor(10);
    TerminalAnswers(StatusReply("000", 1));
    PollFor(200);
  }
  // The status request is answered with an open period, and the purchase goes out.
  void PeriodOpen() { TerminalTakesAndAnswers(StatusReply("000", 1)); }
};

TEST_F(ParaRede, TheFirstPaymentAsksForTheStatusThenPays) {
  PollFor(10);
  Submit(1, 10.50);
  AsksForTheStatus();
  // The leading 0x06 is the driver's acknowledgement of the status reply. The amount goes in cents
  // over eight digits before the closing 01: 10.50 is 00001050, and 3.00 below is 00000300.
  EXPECT_EQ(Heard(), "\x06" + Framed("C000010000105001"));
  EXPECT_EQ(terminal->terminal_status(), 1);

  TerminalSends("\x06");
  PollFor(10);
  TerminalAnswers(PurchaseReply("000"));
  PollFor(200);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 10.5, "Successful payment"}));

  // The period is open: the next payment goes out at once.
  Heard();
  Submit(2, 3.00);
  PollFor(10);
  EXPECT_EQ(Heard(), Framed("C000010000030001"));
}

// Whatever the terminal does, the payment's requester hears exactly once, and it is paid only
// when the terminal accepted.
TEST_F(ParaRede, EveryWayAPaymentEndsGivesExactlyOneReply) {
  struct Case {
    std::string name;
    std::function<void()> terminal;
    Reply reply;
  };
  // The answer is captured by value, because the returned function runs later, when the case is
  // played.
  const auto pays_and_answers = [this](std::string answer) {
    return [this, answer] {
      PeriodOpen();
      TerminalTakesAndAnswers(answer);
    };
  };
  // The result code decides whether the payment is paid, and the text only what is said: an
  // accepted reply with an unknown text is paid with an empty message. A failure before the period
  // is known to be open is reported as a closed period, even when the terminal merely refused each
  // send.
  const std::vector<Case> cases = {
      {"accepts", pays_and_answers(PurchaseReply("000")), {1, 1, 1, 12.5, "Successful payment"}},
      {"accepts with a text it does not know",
       pays_and_answers(PurchaseReply("000", "OTHER")),
       {1, 1, 1, 12.5, ""}},
      {"refuses",
       pays_and_answers(PurchaseReply("005", "")),
       {1, 1, 0, 0, "Cancelled by the operator, client or POS"}},
      {"refuses with an unknown code",
       pays_and_answers(PurchaseReply("099", "")),
       {1, 1, 0, 0, "Refused by host"}},
      {"ends on a message of its own",
       pays_and_answers("C00201000"),
       {1, 1, 0, 0, "Transaction not completed"}},
      {"refuses the status",
       [this] { TerminalTakesAndAnswers(StatusReply("006", 0)); },
       {1, 1, 0, 0, "Not open"}},
      {"keeps its period closed",
       [this] {
         // Three is the number of attempts a request has; after the third closed status the driver
         // gives up, and no purchase goes out.
         for (int n = 0; n < 3; ++n) TerminalTakesAndAnswers(StatusReply("000", 0));
       },
       {1, 1, 0, 0, "Terminal Period Close"}},
      {"refuses every send",
       [this] {
         for (int n = 0; n < 3; ++n) {
           PollFor(10);
           TerminalSends("\x15");
           PollFor(10);
         }
       },
       {1, 1, 0, 0, "Terminal Period Close"}},
      {"never takes the request",
       [this] { PollFor(20000); },
       {1, 1, 0, 0, "Terminal is not responding"}},
      {"sends garbage, then nothing",
       [this] {
         TerminalSends("\x10\x02garbage\x10\x03\x7f\x10zz\x10\x02M001\x10\x03");
         PollFor(20000);
       },
       {1, 1, 0, 0, "Terminal is not responding"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    // A new driver does not know the period, so each case begins with the status request that its
    // script answers.
    Restart();
    Submit(1, 12.50);
    c.terminal();
    // The extra second gives a wrong second reply time to appear before the replies are counted.
    PollFor(1000);
    EXPECT_THAT(replies, ElementsAre(c.reply));
    EXPECT_FALSE(terminal->operation_running());
  }
  EXPECT_THAT(TakeQueuedMessage(), std::nullopt) << "a request's failures go to its requester";
}

TEST_F(ParaRede, ASilentTerminalAsksWhetherToCloseTheTableAfterItsTimeOut) {
  for (const bool close : {true, false}) {
    replies.clear();
    Restart(30);
    Submit(2, 8.00);
    PeriodOpen();
    PollFor(10);
    TerminalSends("\x06");
    PollFor(10);
    // This stops about 100 ms short of the 30 seconds, where the driver must still be waiting.
    PollFor(29900);
    EXPECT_THAT(replies, IsEmpty());
    // The clock is moved without a poll, so that the time-out is noticed in the Poll inside the
    // Operator. The question waits for a key, and a plain poll would have nobody to press it.
    clock.AdvanceMs(200);
    Operator cashier([&] { terminal->Poll(); });
    EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
    cashier.Press(close ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    // Yes makes the reply a payment of 8.00 and No a failure with amount 0; the text is the same
    // for both.
    EXPECT_THAT(replies, ElementsAre(Reply{2, 1, close, close ? 8.0 : 0, "Communication Timeout"}));
    EXPECT_FALSE(terminal->operation_running());
  }
}

TEST_F(ParaRede, AStatusOtherThanOpenLetsThePurchaseGoOutAtOnce) {
  PollFor(10);
  Submit(1, 1.00);
  TerminalTakesAndAnswers(StatusReply("000", 0));
  TerminalTakesAndAnswers(StatusReply("000", 0));
  Heard();
  // Status 2 is neither closed nor 1, and the purchase follows it at once: only 0 makes the driver
  // ask again.
  TerminalTakesAndAnswers(StatusReply("000", 2));
  EXPECT_EQ(Heard(), "\x06" + Framed("C000010000010001"));
  // Two attempts spent on the closed period, one on the purchase: the third failure gives up.
  PollFor(10000);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "Terminal is not responding"}));
}

TEST_F(ParaRede, ACancelAbandonsThePaymentAndARefusalAsksForTheStatusAgain) {
  PollFor(10);
  Submit(1, 1.00);
  PeriodOpen();
  Heard();
  EXPECT_EQ(terminal->CancelEpayRequest("epay", 1), 0);
  EXPECT_FALSE(terminal->operation_running());
  // The terminal accepts after the cancel, yet the requester has left, so the acceptance gives no
  // reply.
  TerminalTakesAndAnswers(PurchaseReply("000"));
  EXPECT_THAT(replies, IsEmpty());
  // The late reply was refused, so that the terminal tells it again later.
  EXPECT_EQ(Heard(), "\x15");

  // The period was reported open for payment 1, but that knowledge is gone after the cancel, and
  // payment 2 starts with the status again.
  Submit(2, 1.00);
  AsksForTheStatus();
  TerminalTakesAndAnswers(PurchaseReply("012", ""));
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 0, 0, "Generic error"}));
  // A refused purchase puts the status back to 0, so the next payment has to ask for it.
  EXPECT_EQ(terminal->terminal_status(), 0);
}

// Random bytes and frames at the driver: it never answers a payment twice, nor pays one that the
// terminal did not accept, nor leaves one open.
TEST_F(ParaRede, RandomFramesNeverGiveASecondReplyNorAPaymentNotAccepted) {
  std::mt19937 random(105);
  PollFor(10);
  const std::vector<std::string> frames = {StatusReply("000", 1),
                                           StatusReply("000", 0),
                                           StatusReply("004", 0),
                                           StatusReply("000", 7),
                                           PurchaseReply("001", ""),
                                           "C00201000",
                                           "C00301004",
                                           "G00201000",
                                           "M001",
                                           "C000",
                                           "X",
                                           "\x10\x10"};
  for (int round = 0; round < 150; ++round) {
    replies.clear();
    Submit(round, 1.00);
    bool accepted = false;
    for (int step = 0; step < 30 && terminal->operation_running(); ++step) {
      std::string bytes;
      switch (random() % 5) {
        case 0: bytes = random() % 4 ? "\x06" : "\x15"; break;
        case 1: bytes = Framed(frames[random() % frames.size()]); break;
        case 2:
          // Marks the round as soon as an accepting reply is sent, even one cut short. Of the
          // lengths 0 to 25 only 25 is the whole reply, so accepted means that payment was
          // possible, not that it happened.
          accepted = true;
          bytes = Framed(PurchaseReply("000").substr(0, random() % 26));
          break;
        case 3:
          for (int n = random() % 40; n > 0; --n) bytes += static_cast<char>(random() % 256);
          break;
        case 4: clock.AdvanceMs(random() % 5000); break;
      }
      TerminalSends(bytes);
      PollFor(10);
    }
    PollFor(20000);
    // An operation still open after 20 seconds is waiting for the terminal's reply. Its time-out
    // brings up the question, and the No gives the round its one reply.
    if (terminal->operation_running()) {
      clock.AdvanceMs(Device0b020001::kDefaultTimeOut * 1000 + 100);
      Operator cashier([&] { terminal->Poll(); });
      cashier.Press("No");
    }
    ASSERT_THAT(replies, SizeIs(1)) << "round " << round;
    EXPECT_EQ(replies[0].id, round);
    // Checked one way only: a paid round needs an accepting reply, while a round with one may
    // still fail.
    if (replies[0].reply == 1) {
      EXPECT_TRUE(accepted) << "round " << round;
    }
    Sent();
  }
}

TEST_F(ParaRede, ANewTerminalWaitsFourMinutesAndItsWindowSetsTheWait) {
  DriverInfo info = NewDeviceRecord(0x0B020001, kParaRedeType, 1);
  EXPECT_EQ(info.GetText("NAME"), "ParaRede");
  EXPECT_EQ(info.GetInt("TIME_OUT"), 240);
  Operator technician([&] { ConfigureDeviceSettings(kParaRedeType, info); });
  EXPECT_EQ(technician.Title(), "TPA ParaRede");
  EXPECT_TRUE(technician.Shows("Timeout (seconds)"));
  // Type alone is not enough: Enter ends the entry and OK stores it, turning the default 240 into
  // 30.
  technician.Press("Timeout (seconds)").Type("30").PressKey(key::kEnter).Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_EQ(info.GetInt("TIME_OUT"), 30);
}

}  // namespace
