/*
 * Plays a Netpay payment terminal at the far end of a pipe and checks what the driver sends,
 * reports and prints. The driver sends a framed request, waits for the ACK byte 0x06 and then for
 * a REPLY frame with the same operation code and sequence number, which it acknowledges in turn.
 * An accepted reply raises the sequence by one and prints the receipts. Failures of a submitted
 * payment go to its requester, those of menu operations to the message queue.
 */
#include "payterm/netpay/netpay.h"

#include <gmock/gmock.h>

#include <random>
#include <regex>

#include "core/error_queue.h"
#include "devices/device_config.h"
#include "payterm/link/payment_terminal_menu.h"
#include "payterm/netpay/netpay_receipts.h"
#include "payterm/terminal_on_a_pipe.h"
#include "screen/keys.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

using Reply = EpayReplySeen;

constexpr std::string_view kCard = "4111111111111234";

// The high byte comes first: 0x1003 becomes the bytes 0x10 and 0x03, which are also the bytes that
// end a frame.
std::string Sequence(std::uint16_t sequence) {
  return {static_cast<char>(sequence >> 8), static_cast<char>(sequence & 0xff)};
}

// A REPLY of the terminal to the message of that code and sequence, with its fields at their
// offsets: result '0' accepts.
std::string ReplyFrame(std::string_view code, std::uint16_t sequence, char result = '0',
                       char reading = '0') {
  // The frame starts as 338 spaces, and put overwrites as many characters as it writes, so the
  // later offsets stay valid. The amount at offset 130 is fixed at 10.50; a payment of 12.50
  // answered with this frame is still reported as 12.50.
  std::string frame(146 + 6 * 32, ' ');
  const auto put = [&](std::size_t offset, std::string_view text) {
    frame.replace(offset, text.size(), text);
  };
  put(0, "REPLY");
  put(5, code);
  put(8, Sequence(sequence));
  put(14, "12345678");
  put(22, "000042");
  put(28, "000123");
  put(37, "20260314");
  put(45, "1230");
  frame[51] = result;
  frame[52] = reading;
  put(79, kCard);
  put(99, "1228");
  put(103, "A1B2C3");
  frame[129] = '1';
  put(130, "00001050");
  put(146, "AID A0000000031010");
  return frame;
}

// An account close: 3 payments of 45.00, 1 refund of 5.00, total 40.00, commission 1.20, to
// collect 38.80, and one card brand.
std::string AccountCloseFrame(std::uint16_t sequence, std::string_view code = "COP") {
  // Keeps the reply up to and including the result byte at offset 51 and appends the fields of the
  // close. Amounts are in cents, so 0000004500 is 45.00, and they agree with each other: 45.00
  // less 5.00 is 40.00, less 1.20 is 38.80.
  std::string frame = ReplyFrame(code, sequence).substr(0, 52);
  for (const std::string_view field :
       {"0000004500", "003", "0000000500", "001", "0000004000", "00000120", "0000003880", "VISA  ",
        "0000004000", "00000120", "\x10"}) {
    frame += field;
  }
  return frame;
}

class Netpay : public TerminalOnAPipe<Device0b010001> {
 protected:
  Netpay() {
    ConfigureTwoPrinters(site);
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", 1));
    DiscardQueuedMessages();
    Connect(NewDriver());
    PollFor(10);  // From init to idle.
  }

  // As the configuration makes it: the pipe's dumps then leave out what it carries.
  static std::shared_ptr<Device0b010001> NewDriver() {
    auto driver = std::make_shared<Device0b010001>();
    driver->dev_id = kNetpayType;
    return driver;
  }

  // Takes the messages out of the queue, so a second call returns only what has come since.
  std::vector<std::string> Queued() const {
    std::vector<std::string> texts;
    while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
      texts.push_back(message->text);
    }
    return texts;
  }
  // Receipts stay in the spool. Their number grows through a test, and a check has to count the
  // earlier ones too.
  std::vector<std::vector<std::string>> Receipts() const { return SpooledJobs(site, 1); }

  // The request frame goes out and the terminal takes it.
  void TerminalAcknowledges() {
    // The first poll lets the request go out and Heard() throws it away, so that a later Heard()
    // returns only what the driver sends after the acknowledgement.
    PollFor(10);
    Heard();
    TerminalSends("\x06");
    PollFor(10);
  }
  // The terminal answers in a frame, and the driver acknowledges it after its pause.
  void TerminalReplies(std::string_view frame) {
    TerminalAnswers(frame);
    PollFor(200);
  }
};

TEST_F(Netpay, APaymentIsPaidAndPrintedOnlyOnTheTerminalsAcceptance) {
  Submit(1, 10.50);
  PollFor(10);
  // 10.50 is sent as 1050 cents in eight digits. The length of 13 is 3 for the code, 2 for the
  // sequence and 8 for the amount; without it the string would end at the first zero byte. The
  // literal is split because digits right after \0 would be read as part of the octal escape.
  EXPECT_EQ(Heard(), AsText(DleFrame(std::string("EPA\0\0"
                                                 "00001050",
                                                 13))));

  TerminalSends("\x06");
  PollFor(1000);
  EXPECT_THAT(replies, IsEmpty()) << "the acknowledgement is no acceptance";
  EXPECT_THAT(Receipts(), IsEmpty());

  TerminalAnswers(ReplyFrame("EPA", 0));
  PollFor(200);
  EXPECT_EQ(Heard(), "\x06");
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 10.5, ""}));
  EXPECT_EQ(terminal->sequence(), 1);

  const auto receipts = Receipts();
  ASSERT_THAT(receipts, SizeIs(2));
  for (const auto& copy : receipts) {
    EXPECT_THAT(copy, Contains(HasSubstr("P U R C H A S E")));
    EXPECT_THAT(copy, Contains(AllOf(HasSubstr("************1234"), HasSubstr("VAL: 12/28"))));
    EXPECT_THAT(copy, Contains(HasSubstr("Auth. Code: A1B2C3")));
    EXPECT_THAT(copy, Contains(HasSubstr("I.C. MAG")));
    EXPECT_THAT(copy, Not(Contains(HasSubstr("411111"))));
  }
  // Only the merchant signs.
  EXPECT_THAT(receipts[0], Contains(HasSubstr("Ass.___")));
  EXPECT_THAT(receipts[1], Not(Contains(HasSubstr("Ass.___"))));
}

// Whatever the terminal does, the payment's requester hears exactly once, and it is paid only
// when the terminal accepted.
TEST_F(Netpay, EveryWayAPaymentEndsGivesExactlyOneReply) {
  struct Case {
    std::string name;
    std::function<void()> terminal;
    Reply reply;
    std::size_t receipts = 0;
  };
  // The frame is captured by value, because the returned function runs long after this call has
  // ended.
  const auto replies_with = [this](std::string frame) {
    return [this, frame] {
      TerminalAcknowledges();
      TerminalReplies(frame);
    };
  };
  // The result counts as text or as a number: '0' and the byte 0 accept, '1' and the byte 2
  // refuse. The stage decides the message on silence: before the ACK the terminal is not
  // responding, after it the communication has timed out.
  const std::vector<Case> cases = {
      {"accepts", replies_with(ReplyFrame("EPA", 0)), {1, 1, 1, 12.5, ""}, 2},
      {"accepts in a binary result",
       replies_with(ReplyFrame("EPA", 0, '\0', '\1')),
       {1, 1, 1, 12.5, ""},
       2},
      {"refuses", replies_with(ReplyFrame("EPA", 0, '1')), {1, 1, 0, 0, "Payment not successful."}},
      {"refuses in a binary result",
       replies_with(ReplyFrame("EPA", 0, '\2')),
       {1, 1, 0, 0, "Payment not successful."}},
      {"answers another message",
       replies_with(ReplyFrame("REF", 0)),
       {1, 1, 0, 0, "EPay Communication error"}},
      {"is cancelled on the terminal", replies_with("CANCL"), {1, 1, 0, 0, "Operation cancelled"}},
      {"is busy", replies_with("BUSY "), {1, 1, 0, 0, "Terminal busy. Try again later"}},
      {"goes silent after taking the payment",
       [this] {
         TerminalAcknowledges();
         PollFor(Device0b010001::kReplyWait * 10 + 100);
       },
       {1, 1, 0, 0, "Communication Timeout"}},
      {"drops the line in the middle of its reply",
       [this] {
         TerminalAcknowledges();
         // The first 60 bytes reach past the result byte that accepts, but the frame has no end,
         // so nothing may be paid.
         TerminalSends(AsText(DleFrame(ReplyFrame("EPA", 0))).substr(0, 60));
         PollFor(Device0b010001::kReplyWait * 10 + 100);
       },
       {1, 1, 0, 0, "Communication Timeout"}},
      {"never takes the payment",
       [this] { PollFor(10000); },
       {1, 1, 0, 0, "The Netpay terminal is not responding"}},
      {"sends garbage, then nothing",
       [this] {
         // None of these bytes is an ACK, so the request ends like one that the terminal never
         // took, despite the piece of a reply among them.
         TerminalSends("\x10\x02garbage\x10\x03\x7f\x10zz\x15\x10\x02REPLYEPA\x10\x03");
         PollFor(10000);
       },
       {1, 1, 0, 0, "The Netpay terminal is not responding"}},
  };
  std::size_t printed = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    // A new driver starts at sequence 0 again, which the frames of the cases carry. Without it the
    // cases after the first acceptance would answer with an old number.
    Connect(NewDriver());
    PollFor(10);
    Submit(1, 12.50);
    c.terminal();
    // The extra second gives a second reply the time to show up.
    PollFor(1000);
    EXPECT_THAT(replies, ElementsAre(c.reply));
    EXPECT_FALSE(terminal->operation_running());
    EXPECT_TRUE(terminal->idle());
    printed += c.receipts;
    EXPECT_THAT(Receipts(), SizeIs(printed));
  }
  EXPECT_THAT(Queued(), IsEmpty()) << "a request's failures go to its requester alone";
}

TEST_F(Netpay, SwitchAndDebugFramesAreAcknowledgedAndNeverHoldUpTheReply) {
  Submit(1, 10.50);
  TerminalAcknowledges();
  for (const std::string_view event : {"SWTCH", "DEBUG"}) {
    TerminalReplies(event);
    EXPECT_EQ(Heard(), "\x06");
  }
  TerminalReplies(ReplyFrame("EPA", 0));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 10.5, ""}));
}

// The late reply accepts and carries the sequence that payment 2 will use, so the number alone
// could not tell it apart. Payment 2 is then refused; a reply of success would mean that the old
// frame had been kept for it.
TEST_F(Netpay, WhatComesWhileIdleNeverAnswersTheNextPayment) {
  TerminalReplies("BUSY ");
  TerminalReplies("CANCL");
  TerminalReplies(ReplyFrame("EPA", 0));  // A late reply of the sequence still current.
  PollFor(50);
  Submit(2, 3.00);
  PollFor(100);
  EXPECT_THAT(replies, IsEmpty());
  TerminalAcknowledges();
  TerminalReplies(ReplyFrame("EPA", 0, '1'));
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 0, 0, "Payment not successful."}));
}

TEST_F(Netpay, AResetStartsTheSequenceAgainAndSendsTheSameRequest) {
  Submit(1, 1.00);
  PollFor(10);
  Heard();
  TerminalReplies(ReplyFrame("EPA", 4));  // Not the sequence sent: no acknowledgement.
  EXPECT_EQ(Heard(), "");
  // The terminal has been counting elsewhere; it resets.
  Connect(NewDriver());
  // The sequence must be in the settings before Start(), which takes it from there.
  terminal->settings.SetInt("sequence", 0x1003);
  terminal->Start();
  PollFor(10);
  Submit(2, 1.00);
  TerminalAcknowledges();
  TerminalReplies("RESET");
  // The driver acknowledges the RESET and at once sends the payment again, now with sequence 0.
  // This request needs an ACK of its own before its reply counts.
  EXPECT_EQ(Heard(), "\x06" + std::string(AsText(DleFrame(std::string("EPA\0\0"
                                                                      "00000100",
                                                                      13)))));
  EXPECT_THAT(replies, IsEmpty());
  TerminalSends("\x06");
  PollFor(10);
  TerminalReplies(ReplyFrame("EPA", 0x1003));  // The old sequence no longer counts.
  EXPECT_EQ(Heard(), "");
  TerminalReplies(ReplyFrame("EPA", 0));
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 1, 1.0, ""}));
  EXPECT_EQ(terminal->sequence(), 1);
}

// The same refusal takes two ways: the submitted payment gets it as a reply, the account close
// from the menu as a queued message.
TEST_F(Netpay, ARequestWhileAnOperationRunsIsRefusedAndACancelLetsTheTerminalFinish) {
  ASSERT_TRUE(terminal->SelectReprint());
  Submit(1, 5.00);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "Terminal busy. Try again later"}));
  EXPECT_FALSE(terminal->SelectAccountClose());
  EXPECT_THAT(Queued(), ElementsAre("Terminal busy. Try again later"));
  TerminalAcknowledges();
  TerminalReplies("CANCL");
  EXPECT_THAT(Queued(), ElementsAre("Operation cancelled"));

  replies.clear();
  Submit(2, 5.00);
  // The cancel only detaches the requester. The terminal may still accept, so the driver stays
  // with the operation to its end but reports the result to nobody.
  EXPECT_EQ(terminal->CancelEpayRequest("epay", 2), 0);
  EXPECT_TRUE(terminal->operation_running()) << "the terminal's operation runs on";
  TerminalAcknowledges();
  TerminalReplies(ReplyFrame("EPA", 0));
  EXPECT_THAT(replies, IsEmpty());
  EXPECT_TRUE(terminal->idle());
}

TEST_F(Netpay, RefundsAndAccountClosesPrintOnlyForTheirOwnReplyAndMaskTheCard) {
  ASSERT_TRUE(terminal->SelectRefund(10.50, 1234, "20260301", "77"));
  PollFor(10);
  // The length of 35 is 3 for the code, 2 for the sequence, 8 each for the amount, the number 1234
  // and the date, and 6 for the last field, where 77 is filled up to 000077.
  EXPECT_EQ(Heard(), AsText(DleFrame(std::string("REF\0\0"
                                                 "00001050"
                                                 "00001234"
                                                 "20260301"
                                                 "000077",
                                                 35))));
  TerminalSends("\x06");
  PollFor(10);
  // A reply for another operation is acknowledged but counts as an error, so nothing is printed
  // and the sequence stays 0.
  TerminalReplies(ReplyFrame("COP", 0));
  EXPECT_EQ(Heard(), "\x06");
  EXPECT_THAT(Queued(), ElementsAre("EPay Communication error"));
  EXPECT_THAT(Receipts(), IsEmpty());
  EXPECT_EQ(terminal->sequence(), 0);

  ASSERT_TRUE(terminal->SelectRefund(10.50, 0, "", ""));
  PollFor(10);
  // Fields left empty go out as zero bytes, not as the digit 0: 8 for the number, 8 for the date
  // and 6 for the code make 22.
  EXPECT_EQ(Heard(), AsText(DleFrame(std::string("REF\0\0"
                                                 "00001050",
                                                 13) +
                                     std::string(22, '\0'))));
  TerminalSends("\x06");
  PollFor(10);
  TerminalReplies(ReplyFrame("REF", 0));
  const auto refunds = Receipts();
  ASSERT_THAT(refunds, SizeIs(2));
  EXPECT_EQ(refunds[0], refunds[1]);
  EXPECT_THAT(refunds[0], Contains(HasSubstr("R E F U N D")));
  EXPECT_THAT(refunds[0], Contains(HasSubstr("Card: ************1234")));
  EXPECT_EQ(terminal->sequence(), 1);

  ASSERT_TRUE(terminal->SelectAccountClose());
  TerminalAcknowledges();
  // A refused close does not use up its sequence number, so the next attempt is answered with 1
  // again.
  TerminalReplies(ReplyFrame("COP", 1, '3'));
  EXPECT_THAT(Queued(), ElementsAre("Impossible to close Netpay account."));
  ASSERT_TRUE(terminal->SelectAccountClose());
  TerminalAcknowledges();
  TerminalReplies(AccountCloseFrame(1));
  EXPECT_EQ(Heard(), "\x06");
  const auto receipts = Receipts();
  ASSERT_THAT(receipts, SizeIs(3));
  EXPECT_THAT(receipts[2], Contains(HasSubstr("A C C O U N T   C L O S E")));
  EXPECT_THAT(receipts[2],
              Contains(AllOf(HasSubstr("Payments"), HasSubstr("3"), HasSubstr("45.00"))));
  EXPECT_THAT(receipts[2], Contains(AllOf(HasSubstr("Refunds"), HasSubstr("5.00"))));
  EXPECT_THAT(receipts[2], Contains(AllOf(HasSubstr("VISA"), HasSubstr("40.00"))));
  EXPECT_THAT(receipts[2], Contains(AllOf(HasSubstr("Total Comission"), HasSubstr("1.20"))));
  EXPECT_THAT(receipts[2], Contains(AllOf(HasSubstr("To Collect"), HasSubstr("38.80"))));
  EXPECT_EQ(terminal->sequence(), 2);

  // The reprint prints the account close again from its own reply.
  ASSERT_TRUE(terminal->SelectReprint());
  PollFor(10);
  EXPECT_EQ(Heard(), AsText(DleFrame(std::string("RPR\0\2", 5))));
  TerminalSends("\x06");
  PollFor(10);
  std::string reprint = AccountCloseFrame(2, "RPR");
  // Offset 34 holds the code of the operation being reprinted. COP there makes the driver print
  // the rest of the frame as an account close.
  reprint.replace(34, 3, "COP");
  TerminalReplies(reprint);
  EXPECT_THAT(Receipts(), SizeIs(4));
  EXPECT_EQ(terminal->sequence(), 3);
}

TEST_F(Netpay, TheSequenceOutlivesTheDriver) {
  WriteDeviceConfig({"[CONNECTIONS]", "", "[0B010001]", "DEV_ID=0x0B010001", "POSTO=1", ""});
  ASSERT_TRUE(LoadDeviceConfig());
  // Ties the driver to its section of the configuration. Stop() then leaves the sequence in the
  // loaded device entry, where a new driver finds it in its copy of the settings.
  terminal->instance_id = 0x0B010001;
  Submit(1, 2.00);
  TerminalAcknowledges();
  TerminalReplies(ReplyFrame("EPA", 0));
  EXPECT_TRUE(terminal->Stop(false));
  EXPECT_EQ(FindDeviceInfo(0x0B010001)->GetInt("sequence"), 1);
  // The file is another's to write: a reload stops the driver after the file changed.
  EXPECT_THAT(DeviceConfigText(), Not(HasSubstr("sequence")));

  Connect(NewDriver());
  GetDeviceInfoCopy(0x0B010001, terminal->settings);
  terminal->Start();
  EXPECT_EQ(terminal->sequence(), 1);
}

TEST_F(Netpay, TheOperatorMenuClosesTheSessionOfThisTerminalsNetpay) {
  // No device has this id, so the menu ends with a message instead of opening.
  Operator nobody([] { ShowPaymentTerminalMenu(0x0b010000); });
  EXPECT_TRUE(nobody.Shows("Device not found"));
  nobody.Press("OK");
  EXPECT_TRUE(nobody.Finished());

  Operator cashier([this] { terminal->ShowOperatorMenu(); });
  EXPECT_EQ(cashier.Title(), "Netpay");
  cashier.Press("Session Close");
  EXPECT_TRUE(cashier.Shows("Are you sure you want to close Netpay session?"));
  cashier.Press("OK");
  EXPECT_TRUE(cashier.Finished());
  PollFor(10);
  EXPECT_EQ(Heard(), AsText(DleFrame(std::string("COP\0\0", 5))));
}

TEST_F(Netpay, TheMenusPaymentAndRefundDialogsSendWhatWasTyped) {
  Operator cashier([this] { terminal->ShowOperatorMenu(); });
  cashier.Press("Payment");
  EXPECT_EQ(cashier.Title(), "Netpay Payment");
  cashier.Press("Amount").Type("10.5").PressKey(key::kEnter).Press("OK");
  EXPECT_TRUE(cashier.Finished());
  PollFor(10);
  EXPECT_EQ(Heard(), AsText(DleFrame(std::string("EPA\0\0"
                                                 "00001050",
                                                 13))));
  TerminalSends("\x06");
  TerminalReplies(ReplyFrame("EPA", 0));
  EXPECT_EQ(Heard(), "\x06");
  EXPECT_THAT(Receipts(), SizeIs(2));
  // A payment from the menu has no requester, so its result shows only in the receipts.
  EXPECT_THAT(replies, IsEmpty());

  Operator refund([this] { terminal->ShowOperatorMenu(); });
  refund.Press("Refund");
  EXPECT_EQ(refund.Title(), "Netpay Refund");
  refund.Press("Amount").Type("2").PressKey(key::kEnter);
  refund.Press("TML").Type("77").PressKey(key::kEnter);
  refund.Press("Date").Type("01/03/2026").PressKey(key::kEnter);
  refund.Press("Auth. Code").Type("A1").PressKey(key::kEnter).Press("OK");
  EXPECT_TRUE(refund.Finished());
  PollFor(10);
  // The sequence is 1 after the payment. The date is typed with the day first and sent with the
  // year first, and A1 is filled up with zeros to 0000A1.
  EXPECT_EQ(Heard(), AsText(DleFrame(std::string("REF\0\1"
                                                 "00000200"
                                                 "00000077"
                                                 "20260301"
                                                 "0000A1",
                                                 35))));
}

// Random bytes and frames at the driver: it never answers a payment twice, nor pays one that the
// terminal did not accept, nor leaves one open.
TEST_F(Netpay, RandomFramesNeverGiveASecondReplyNorAPaymentNotAccepted) {
  // The fixed seed gives the same rounds on each run, so a failing round can be repeated.
  std::mt19937 random(104);
  for (int round = 0; round < 150; ++round) {
    replies.clear();
    Submit(round, 1.00);
    // Records whether this round has sent a frame that could accept the payment. A paid reply
    // without one is an error; an unpaid reply is fine either way.
    bool accepted = false;
    for (int step = 0; step < 30 && terminal->operation_running(); ++step) {
      // Read again at each step, because a RESET among the frames changes the sequence.
      const std::uint16_t sequence = terminal->sequence();
      std::string bytes;
      switch (random() % 6) {
        case 0: bytes = "\x06"; break;
        case 1: {
          const std::vector<std::string> frames = {"SWTCH",
                                                   "RESET",
                                                   "BUSY ",
                                                   "CANCL",
                                                   "DEBUG",
                                                   "REPLY",
                                                   "REPLYEPA" + Sequence(sequence),
                                                   ReplyFrame("EPA", sequence, '1'),
                                                   ReplyFrame("RPR", sequence),
                                                   "\x10\x10\x03"};
          bytes = AsText(DleFrame(frames[random() % frames.size()]));
          break;
        }
        case 2: {
          std::string frame = ReplyFrame("EPA", sequence);
          // The cut leaves 0 to 337 bytes. The result byte is at offset 51, so only a frame longer
          // than 51 bytes can accept.
          frame.resize(random() % frame.size());
          bytes = AsText(DleFrame(frame));
          accepted = accepted || frame.size() > 51;
          break;
        }
        case 3:
          for (int n = random() % 40; n > 0; --n) bytes += static_cast<char>(random() % 256);
          break;
        case 4: clock.AdvanceMs(random() % 3000); break;
        case 5: clock.AdvanceMs(random() % 300000); break;
      }
      TerminalSends(bytes);
      PollFor(10);
    }
    // Ends the payment at whatever stage the random steps left it: the ten seconds cover a missing
    // ACK, and the jump of the clock covers a missing reply. After that there must be one reply,
    // neither none nor two.
    PollFor(10000);
    clock.AdvanceMs(Device0b010001::kReplyWait * 10 + 100);
    PollFor(100);
    ASSERT_THAT(replies, SizeIs(1)) << "round " << round;
    EXPECT_EQ(replies[0].id, round);
    if (replies[0].reply == 1) {
      EXPECT_TRUE(accepted) << "round " << round;
    }
    Heard();
  }
  // Card numbers such as the 16 digits of kCard must not reach the device log, so a run of 13 to
  // 19 digits in a line fails the test.
  for (const std::string& line : DeviceLog()) {
    EXPECT_FALSE(std::regex_search(line, std::regex("[0-9]{13,19}"))) << line;
  }
}

}  // namespace
