/*
 * Plays the payment application at the far end of a pipe and checks what the Ocius driver sends to
 * it and what it replies to whoever asked for the payment. A test submits a request, polls the
 * driver over a simulated clock, feeds it answer bytes, and then looks at the collected replies.
 * Sent() hands over the bytes since its last call, so its checks depend on their order. The last
 * test leaves the pipe aside and works on the device's settings and their window.
 */
#include "payterm/ocius/ocius.h"

#include <gmock/gmock.h>

#include <random>

#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "payterm/terminal_on_a_pipe.h"
#include "support/operator.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

using Reply = EpayReplySeen;

// An answer of the payment application: ACK CR LF, the fields, CR LF; field 17 the reason.
std::string Answer(std::string_view result, std::string_view reason = "CONFIRMED") {
  // The result is field 0, the loop fills fields 1 to 16 with their own numbers, and the reason
  // follows as field 17. Answer("7", "NO") thus holds 7,1,2 and so on to 16,NO,end.
  std::string fields(result);
  for (int field = 1; field < 17; ++field) fields += "," + std::to_string(field);
  return "\x06\r\n" + fields + "," + std::string(reason) + ",end\r\n";
}

// Holds one driver at a time on the pipe, with a time-out of 20 seconds, short enough to be
// counted out in the tests.
class OciusTerminal : public TerminalOnAPipe<Device0b050001> {
 protected:
  static constexpr int kTimeOutSeconds = 20;

  OciusTerminal() { Start(); }

  // Connects a new driver, so nothing of an earlier payment is left in it. The settings are put in
  // before Connect, and the replies already collected stay until a test clears them.
  void Start(int time_out = kTimeOutSeconds) {
    DriverInfo settings("0B050001");
    settings.SetInt("TIME_OUT", time_out);
    auto driver = std::make_shared<Device0b050001>();
    driver->settings = settings;
    Connect(driver);
    PollFor(10);  // Out of its start.
  }

  // A payment whose record the application has received.
  void PaymentSent(int id, double value) {
    // Reading Sent() here also empties it, so a later check sees only a repeat or the next record.
    Submit(id, value);
    PollFor(20);
    EXPECT_EQ(Sent(), OciusPurchaseRecord(value));
  }
};

TEST_F(OciusTerminal, APaymentSendsItsRecordAndIsPaidOnTheApplicationsAcceptance) {
  Submit(1, 12.5);
  PollFor(20);
  // The record is spelled out here, with 12.5 written as 12.50, because the other tests compare
  // with OciusPurchaseRecord and would follow a change in it.
  EXPECT_EQ(Sent(), "T,001,01,0000,,,,,,,12.50,0.00,,,,,,,,,,,,10006929");
  PollFor(1000);
  EXPECT_THAT(replies, IsEmpty());

  TerminalSends(Answer("0"));
  PollFor(20);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.5, "CONFIRMED"}));
  EXPECT_EQ(reply_headers[0], "gsfo>epay");
  EXPECT_FALSE(terminal->operation_running());
}

TEST_F(OciusTerminal, EveryOtherAnswerRefusesThePaymentWithItsReason) {
  struct Case {
    std::string name;
    std::string bytes;
    Reply reply;
  };
  const std::vector<Case> cases = {
      {"refuses", Answer("7", "RECUSADO"), {1, 1, 0, 0, "RECUSADO"}},
      {"answers a short line", "\x06\r\n0,1,2\r\n", {1, 1, 1, 3, ""}},
      {"answers after noise", "zz\x06\r\x06" + Answer("5", "NO"), {1, 1, 0, 0, "NO"}},
      {"sends its answer in pieces", Answer("0", "OK"), {1, 1, 1, 3, "OK"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    Start();
    PaymentSent(1, 3.00);
    if (c.name == "sends its answer in pieces") {
      // The driver is polled after every single byte, so it has to keep a partial answer from one
      // poll to the next.
      for (const char byte : c.bytes) {
        TerminalSends(std::string(1, byte));
        PollFor(10);
      }
    } else {
      TerminalSends(c.bytes);
    }
    PollFor(20);
    EXPECT_THAT(replies, ElementsAre(c.reply));
    EXPECT_FALSE(terminal->operation_running());
  }
}

TEST_F(OciusTerminal, ASilentApplicationGetsTheRecordThreeTimesThenIsNotResponding) {
  PaymentSent(2, 4.00);
  // PaymentSent saw the first send; the loop sees the second after 20 seconds and the third after
  // 40. The time-out after that sends nothing more and fails the payment.
  for (int resend = 1; resend < 3; ++resend) {
    PollFor(kTimeOutSeconds * 1000);
    EXPECT_EQ(Sent(), OciusPurchaseRecord(4.00)) << resend;
  }
  PollFor(kTimeOutSeconds * 1000 + 20);
  EXPECT_EQ(Sent(), "") << "three sends in all";
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 0, 0, "Terminal is not responding"}));
  EXPECT_FALSE(terminal->operation_running());
  EXPECT_EQ(terminal->retry_count(), 0);
}

TEST_F(OciusTerminal, AnAnswerCutShortIsNoPartOfTheAnswerToTheNextSend) {
  PaymentSent(1, 4.00);
  // Ten characters are ACK, CR, LF and 0,1,2,3, with no line end. If they were kept, the refusal
  // that follows would be read behind a result of 0 and the payment would count as accepted.
  TerminalSends(Answer("0").substr(0, 10));  // Its result, and then the line drops.
  PollFor(kTimeOutSeconds * 1000);
  EXPECT_EQ(Sent(), OciusPurchaseRecord(4.00));
  TerminalSends(Answer("5", "RECUSADO"));
  PollFor(20);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "RECUSADO"}));
}

TEST_F(OciusTerminal, ARequesterThatLeavesItsWaitHasTheSaleNeverSentAgain) {
  PaymentSent(3, 9.90);
  EXPECT_EQ(terminal->CancelEpayRequest(epay::kPay, 3), 0);
  EXPECT_EQ(terminal->pending_requests(), 0u);
  // Four time-outs are more than the three that a payment with a requester takes to give up, so a
  // repeat would have shown by now.
  PollFor(kTimeOutSeconds * 1000 * 4);
  EXPECT_EQ(Sent(), "") << "a card charged for a bill paid another way";
  EXPECT_THAT(replies, IsEmpty());

  // Idle again at the time-out: the next payment goes out.
  PaymentSent(4, 1.00);
  TerminalSends(Answer("0"));
  PollFor(20);
  EXPECT_THAT(replies, ElementsAre(Reply{4, 1, 1, 1.00, "CONFIRMED"}));
}

TEST_F(OciusTerminal, AnAnswerToALeftPaymentEndsItAndPaysNothing) {
  PaymentSent(3, 9.90);
  static_cast<void>(terminal->CancelEpayRequest(epay::kPay, 3));
  Submit(4, 2.00);
  // The payment that was left still occupies the terminal, so request 4 is refused at once,
  // without a poll.
  EXPECT_THAT(replies, ElementsAre(Reply{4, 1, 0, 0, "Terminal busy. Try again later"}));
  TerminalSends(Answer("0"));
  PollFor(20);
  // The one reply is still the refusal of request 4; the acceptance of payment 3 reaches nobody.
  EXPECT_THAT(replies, SizeIs(1));
  replies.clear();
  // That this record goes out shows that the answer, and not a time-out, made the driver idle.
  PaymentSent(5, 2.00);
}

TEST_F(OciusTerminal, ARequestWhileAPaymentRunsIsRefusedAndTheFirstGoesOn) {
  PaymentSent(1, 5.00);
  // The refusal goes to request 2 under its own id and leaves payment 1 untouched, which is then
  // paid with its own 5.00.
  Submit(2, 6.00);
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 0, 0, "Terminal busy. Try again later"}));
  TerminalSends(Answer("0"));
  PollFor(20);
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 0, 0, "Terminal busy. Try again later"},
                                   Reply{1, 1, 1, 5.00, "CONFIRMED"}));
  EXPECT_EQ(Sent(), "");
}

TEST_F(OciusTerminal, AnAnswerWhileIdleAndOtherCommandsAreIgnored) {
  TerminalSends(Answer("0"));
  PollFor(20);
  Submit(Request(1, 2.00, epay::kClosePeriod));
  PollFor(20);
  EXPECT_EQ(Sent(), "");
  EXPECT_FALSE(terminal->operation_running());
  // A request can also carry an event in its data; a day close sends nothing to this terminal.
  SMLnode day_close = Request(2, 0);
  day_close.Find("data")->AddText("event", epay::kDayCloseEvent);
  Submit(day_close);
  PollFor(20);
  EXPECT_EQ(Sent(), "");
  // The next payment is not taken for answered.
  PaymentSent(3, 2.00);
  PollFor(1000);
  EXPECT_THAT(replies, IsEmpty());
}

TEST_F(OciusTerminal, RandomFramesNeverGiveASecondReplyNorLeaveAPaymentOpen) {
  // The fixed seed gives the same bytes in every run, so a failing round can be repeated.
  std::mt19937 random(150);
  const std::vector<std::string> pieces = {
      Answer("0"), Answer("1"), "\x06\r\n", "\r\n", "\x06", ",", Answer("0").substr(0, 30)};
  int paid = 0;
  int unpaid = 0;
  for (int round = 0; round < 150; ++round) {
    replies.clear();
    Submit(round, 1.00);
    for (int step = 0; step < 30 && terminal->operation_running(); ++step) {
      std::string bytes;
      switch (random() % 4) {
        case 0: bytes = pieces[random() % pieces.size()]; break;
        case 1:
          for (int n = random() % 1200; n > 0; --n) bytes += static_cast<char>(random() % 256);
          break;
        // The jump is at most 19999 ms, just under one time-out, so a single step cannot skip over
        // a send.
        case 2: clock.AdvanceMs(random() % (kTimeOutSeconds * 1000)); break;
        case 3:
          if (random() % 8 == 0) static_cast<void>(terminal->CancelEpayRequest(epay::kPay, round));
          break;
      }
      TerminalSends(bytes);
      PollFor(10);
    }
    // Whatever is left ends in the time-outs.
    PollFor(kTimeOutSeconds * 1000 * 4);
    // A round may end without a reply, because a cancelled payment has no requester left; hence at
    // most one, not exactly one.
    ASSERT_LE(replies.size(), 1u) << "round " << round;
    if (!replies.empty()) {
      EXPECT_EQ(replies[0].id, round);
      (replies[0].reply == 1 ? paid : unpaid) += 1;
    }
    EXPECT_FALSE(terminal->operation_running());
    Sent();
  }
  // Both outcomes must have occurred, or the rounds would have proved nothing about one of them.
  EXPECT_GT(paid, 0);
  EXPECT_GT(unpaid, 0);
}

class OciusSettingsWindow : public DeviceSite {};

TEST_F(OciusSettingsWindow, ANewTerminalHasTheDefaultsAndItsWindowStoresThem) {
  DriverInfo info = NewDeviceRecord(kOciusType, kOciusType, 1);
  EXPECT_EQ(info.GetText("NAME"), "OCIUS");
  EXPECT_EQ(info.GetInt("TIME_OUT"), 240);

  Operator technician([&] { ConfigureDeviceSettings(kOciusType, info); });
  EXPECT_EQ(technician.Title(), "TPA OCIUS");
  // The window writes to the record on OK; the Cancel further down leaves the name as it was.
  technician.Press("Timeout (seconds)").Type("90").PressKey(key::kEnter).Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_EQ(info.GetInt("TIME_OUT"), 90);

  Operator other([&] { ConfigureDeviceSettings(kOciusType, info); });
  other.Press("Name").Type("Counter").PressKey(key::kEnter).Press("Cancel");
  EXPECT_TRUE(other.Finished());
  EXPECT_EQ(info.GetText("NAME"), "OCIUS");
}

}  // namespace
