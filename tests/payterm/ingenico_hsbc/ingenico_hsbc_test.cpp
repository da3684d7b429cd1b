/*
 * Drives the payment driver Device0b070001 over a simulated line and checks the bytes it sends,
 * the replies it gives, the receipts it spools and the questions it puts to the cashier. The tests
 * play the terminal: a payment is submitted, RequestTaken accepts the driver's request, and Answer
 * sends the result back in checked blocks. On an ICT-220 that ends the payment, while an IPP-350
 * is then asked for a ticket, which may bring printing, questions and a reversal. Time is
 * simulated, so nothing happens in the driver until a poll, and each step must be polled before
 * its outcome is read. Two smaller fixtures test the ticket's XML and the settings window without
 * a line.
 */
#include "payterm/ingenico_hsbc/ingenico_hsbc.h"

#include <gmock/gmock.h>

#include <random>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/settings.h"
#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "payterm/link/stx_frame.h"
#include "payterm/terminal_on_a_pipe.h"
#include "screen/keys.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "support/queued_texts.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

using Reply = EpayReplySeen;

// The fixtures store this number under IMPSIS, and the spooled jobs are read back from the same
// printer.
constexpr int kSystemPrinter = 2;
// The two values of the MODEL setting. They choose the exchange: an ICT-220 payment ends with its
// answer, an IPP-350 goes on to ask for a ticket.
constexpr int kIct220 = 0;
constexpr int kIpp350 = 1;

// ASCII control characters of the line protocol: ENQ asks to send, ACK accepts, NAK refuses and
// EOT ends a transmission.
const std::string kEnq = "\x05";
const std::string kAck = "\x06";
const std::string kNak = "\x15";
const std::string kEot = "\x04";

// One block of an answer: STX, the text, ETX for the last block or ETB, and the check byte.
std::string Block(std::string_view text, bool last = true, bool spoilt = false) {
  // ETX is 0x03 and ETB is 0x17. More blocks of the same message follow an ETB.
  std::string block = "\x02" + std::string(text) + (last ? '\x03' : '\x17');
  char check = 0;
  // The check byte is the XOR of everything after STX, the closing ETX or ETB included. For the
  // text "01" that is 0x30 ^ 0x31 ^ 0x03 = 0x02.
  for (std::size_t i = 1; i < block.size(); ++i) check ^= block[i];
  // Flipping the lowest bit is enough to make the check fail while the text stays intact.
  return block + static_cast<char>(check ^ (spoilt ? 1 : 0));
}

// A payment answer with its status character, and a card number that is never to be seen.
std::string PaymentAnswer(char status) {
  // The status is the third character. The amount is fixed at 400 pence even where a test asks for
  // another sum, so a reply with the right sum cannot have taken it from here.
  return std::string("01") + status + "00000400 4111111111111234 0826 AUTH 123456";
}

// The text of a request, 34 characters: "99", eight digits of pence, the kind, '0', the sign ('1'
// for a refund), "826", a word padded to ten characters, and "A010B012". In these tests the kind
// is '2' when the word is blank and '1' when it is TICKET, REVERSAL, REPORT or EOD.
std::string Message(std::string_view pence, char kind, char sign, std::string_view word) {
  std::string word_field(word);
  // Without the padding the closing "A010B012" would move forward and the length would vary with
  // the word.
  word_field.resize(10, ' ');
  return "99" + std::string(pence) + kind + '0' + sign + "826" + word_field + "A010B012";
}

// Expected frames come from the library's own StxFrame, whereas Block builds the terminal's side
// by hand.
std::string Frame(std::string_view message) { return std::string(AsText(StxFrame(message))); }

// The declared encoding matters for receipts with characters beyond ASCII, such as the pound sign
// 0xA3.
std::string Ticket(std::string_view receipts) {
  return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><TICKET>" + std::string(receipts) +
         "</TICKET>";
}
// Has neither a signature box nor a customer receipt, so it brings up no question and can be
// answered without an Operator.
const std::string kMerchantOnly =
    Ticket("<RECEIPT STYPE=\"MERCHANT\"><LF>SALE</LF><LF>VISA 4111111111111234</LF></RECEIPT>");
// Adds a customer receipt, so the driver has a printing question to ask but no signature to
// confirm.
const std::string kWithCustomer = Ticket(
    "<RECEIPT STYPE=\"MERCHANT\"><LF>SALE</LF></RECEIPT>"
    "<RECEIPT STYPE=\"CUSTOMER\"><LF ID_NAME=\"CVM RESULT\">PIN VERIFIED</LF>"
    "<LF>THANK YOU</LF></RECEIPT>");
// Brings up both questions, the signature first. The CVM RESULT line is the one that gets replaced
// when the signature is refused.
const std::string kWithSignature = Ticket(
    "<RECEIPT STYPE=\"MERCHANT\"><LF>SALE</LF><LF ID=\"31\" ID_NAME=\"SIGNATURE BOX\">"
    "SIGN HERE</LF></RECEIPT>"
    "<RECEIPT STYPE=\"CUSTOMER\"><LF ID_NAME=\"CVM RESULT\">SIGNATURE VERIFIED</LF>"
    "<LF>THANK YOU</LF></RECEIPT>");

// A driver connected to a pipe whose far end is the test. Heard gives what the driver has sent
// since it was last called, so a test that skips a message will find it in front of the next one.
class HsbcTerminal : public TerminalOnAPipe<Device0b070001> {
 protected:
  static constexpr int kTimeOutSeconds = 30;

  // The printers are configured before the driver starts. The default model is the ICT-220;
  // IPP-350 tests call Start again.
  HsbcTerminal() {
    ConfigureTwoPrinters(site);
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kSystemPrinter));
    Start();
  }

  // Connects a new driver in place of the one before, so a test can change the model or time-out
  // halfway and begin with an idle protocol.
  void Start(int model = kIct220, int time_out = kTimeOutSeconds) {
    DriverInfo settings("0B070001");
    settings.SetInt("TIME_OUT", time_out);
    settings.SetInt("MODEL", model);
    auto driver = std::make_shared<Device0b070001>();
    driver->settings = settings;
    Connect(driver);
    PollFor(10);  // The protocol machine leaves its start.
    // Drops texts queued during the start, so that TakeQueuedTexts later shows only those the test
    // caused.
    DiscardQueuedMessages();
  }

  // The driver announces its request and sends it; the terminal takes both. The request's text.
  std::string RequestTaken() {
    // Follows the whole send sequence: ENQ, ACK, frame, ACK, EOT. Leaving out either ACK would
    // make the driver repeat itself and then give up.
    PollFor(30);
    EXPECT_EQ(Heard(), kEnq);
    TerminalSends(kAck);
    PollFor(30);
    const std::string frame = Heard();
    TerminalSends(kAck);
    PollFor(10);
    EXPECT_EQ(Heard(), kEot);
    // The 34 characters of text plus STX, ETX and the check byte.
    EXPECT_EQ(frame.size(), 37u);
    // Strips the framing from a frame of the right length. Any other is returned whole, so that
    // the caller's comparison shows what really arrived.
    return frame.size() == 37 ? frame.substr(1, 34) : frame;
  }

  // The terminal announces its answer and sends it in these blocks; what the driver said to
  // each block.
  std::string Answer(const std::string& blocks) {
    // The ACK to this ENQ is consumed here, so the returned string holds just the driver's words
    // about the blocks, one ACK or NAK for each.
    TerminalSends(kEnq);
    PollFor(10);
    EXPECT_EQ(Heard(), kAck);
    TerminalSends(blocks);
    PollFor(10);
    // Read before the EOT goes out. What the driver sends after the EOT, such as the ENQ of a
    // ticket request, stays for the next Heard.
    const std::string said = Heard();
    TerminalSends(kEot);
    PollFor(10);
    return said;
  }

  // A payment on an IPP-350 whose answer came: the ticket request has been taken.
  void PaidOnAnIpp350(int id, char status = '0') {
    // The answer is acknowledged but no reply is due yet; the test goes on by answering the ticket
    // request, or by letting it fail.
    Submit(id, 4.00);
    RequestTaken();
    EXPECT_EQ(Answer(Block(PaymentAnswer(status))), kAck);
    EXPECT_EQ(RequestTaken(), Message("00000400", '1', '0', "TICKET"));
  }

  // Jobs accumulate over a test, one inner list of lines for each job. A test with several
  // payments has to count from what was there before.
  std::vector<std::vector<std::string>> Printed() const {
    return SpooledJobs(site, kSystemPrinter, false);
  }
};

TEST_F(HsbcTerminal, APaymentOnAnIct220RunsTheWholeHandshakeAndIsPaidOnItsAcceptance) {
  Submit(1, 4.00);
  PollFor(30);
  EXPECT_EQ(Heard(), kEnq);
  TerminalSends(kAck);
  PollFor(30);
  const std::string request = Message("00000400", '2', '0', "");
  EXPECT_EQ(request.size(), 34u);
  EXPECT_EQ(Heard(), Frame(request));
  TerminalSends(kAck);
  PollFor(10);
  EXPECT_EQ(Heard(), kEot);
  // Five seconds is longer than the 2-s wait for an acknowledgement, so this also shows that the
  // wait for the answer is a different, longer one.
  PollFor(5000);
  EXPECT_THAT(replies, IsEmpty()) << "an acknowledged request is not yet a payment";

  TerminalSends(kEnq);
  PollFor(10);
  EXPECT_EQ(Heard(), kAck);
  TerminalSends(Block(PaymentAnswer('0')));
  PollFor(10);
  EXPECT_EQ(Heard(), kAck);
  // The third number is the outcome, 1 for paid and 0 for not; the amount and the text for the
  // cashier follow.
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 4.00, "Transaction accepted"}));
  EXPECT_EQ(reply_headers[0], "gsfo>epay");
  TerminalSends(kEot);
  PollFor(10);
  // The closing EOT needs no response.
  EXPECT_EQ(Heard(), "");
  EXPECT_EQ(terminal->protocol(), Device0b070001::Protocol::kIdle);
  EXPECT_THAT(Printed(), IsEmpty()) << "an ICT-220 prints its own receipts";
}

// Only '0' is an acceptance, whatever the texts of the others sound like; the reply carries the
// amount asked for either way.
TEST_F(HsbcTerminal, OnlyStatusZeroIsAnAcceptance) {
  const std::vector<std::pair<char, std::string>> cases = {
      {'1', "Transaction authorised"},     {'3', "Transaction forced"},
      {'4', "Transaction refused"},        {'6', "Cancelled by operator"},
      {'9', "Request taken into account"}, {'X', "Unknown error"},
  };
  int id = 1;
  for (const auto& [status, text] : cases) {
    SCOPED_TRACE(status);
    replies.clear();
    Submit(id, 4.00);
    RequestTaken();
    EXPECT_EQ(Answer(Block(PaymentAnswer(status))), kAck);
    EXPECT_THAT(replies, ElementsAre(Reply{id, 1, 0, 4.00, text}));
    ++id;
  }
}

TEST_F(HsbcTerminal, TheRequestCarriesThePenceAndARefundGoesAsItsAbsoluteValue) {
  // 12.345 is 1234.5 pence and goes out as 1235. The reply below carries the rounded 12.35, the
  // sum that was really charged.
  Submit(1, 12.345);
  EXPECT_EQ(RequestTaken(), Message("00001235", '2', '0', "")) << "halves away from zero";
  Answer(Block(PaymentAnswer('0')));

  // A negative value is a refund, replied as a positive amount paid.
  Submit(2, -12.5);
  // Written out in full to pin the layout independently of Message: 00001250 pence, kind 2, then
  // 0, then sign 1 for the refund.
  EXPECT_EQ(RequestTaken(), "9900001250201826          A010B012");
  Answer(Block(PaymentAnswer('0')));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.35, "Transaction accepted"},
                                   Reply{2, 1, 1, 12.50, "Transaction accepted"}));
}

TEST_F(HsbcTerminal, WhatStartsNoPaymentIsAnsweredAtOnceOrNotAtAll) {
  // Nothing to pay, or the command's name in capitals: taken, and nothing starts.
  Submit(1, 0);
  // The command's name is compared with its case, so "EPAY" is not taken for "epay".
  SMLnode capitals = Request(2, 4.00);
  capitals.Find("command.name")->SetText("EPAY");
  Submit(capitals);
  PollFor(100);
  EXPECT_EQ(Heard(), "");
  EXPECT_THAT(replies, IsEmpty());
  // Both requests were taken off nobody's hands: they remain counted as pending although no reply
  // was given.
  EXPECT_EQ(terminal->pending_requests(), 2u);

  // An amount that eight digits of pence cannot hold would shift the request's fields.
  Submit(3, 1'000'000.00);
  PollFor(100);
  EXPECT_EQ(Heard(), "");
  EXPECT_THAT(replies, ElementsAre(Reply{3, 1, 0, 0, "Operation impossible"}));

  // While a payment runs, the next request is refused and the payment goes on.
  replies.clear();
  Submit(4, 4.00);
  PollFor(30);
  Submit(5, 2.00);
  EXPECT_THAT(replies, ElementsAre(Reply{5, 1, 0, 0, "Terminal busy. Try again later"}));
  EXPECT_TRUE(terminal->operation_running());

  // A port that is not ready refuses at once, and ends the payment that runs.
  replies.clear();
  // Request 6 is refused during Submit, and payment 4 is ended by the poll after it, which gives
  // the order of the two replies. Payment 4 had no answer yet, so its amount is 0.
  terminal->state = device_state::kLineError | device_state::kCauseNotReady;
  Submit(6, 2.00);
  PollFor(10);
  const std::string not_ready =
      "Terminal not ready. Verify terminal configurations and try again later";
  EXPECT_THAT(replies, ElementsAre(Reply{6, 1, 0, 0, not_ready}, Reply{4, 1, 0, 0, not_ready}));
  // The error turns into the reported state once it has been handled, and the cause is kept.
  EXPECT_EQ(terminal->state, device_state::kReported | device_state::kCauseNotReady);
  terminal->state = device_state::kReady;
  PollFor(20);
  EXPECT_EQ(terminal->protocol(), Device0b070001::Protocol::kIdle);
}

TEST_F(HsbcTerminal, AnEnqOrARequestIsSentThreeTimesAtMost) {
  // NAK twice and then ACK: the ENQ goes three times, then the request with its attempts anew.
  Submit(1, 4.00);
  // NAKs are answered by a new attempt within a short poll, without waiting for the 2 s that
  // silence takes.
  PollFor(30);
  for (int refused = 0; refused < 2; ++refused) {
    EXPECT_EQ(Heard(), kEnq);
    TerminalSends(kNak);
    PollFor(20);
  }
  EXPECT_EQ(Heard(), kEnq);
  TerminalSends(kAck);
  PollFor(30);
  const std::string frame = Frame(Message("00000400", '2', '0', ""));
  // The two refused ENQs do not count against the request, which gets three attempts of its own.
  EXPECT_EQ(Heard(), frame);
  TerminalSends(kNak);
  PollFor(20);
  EXPECT_EQ(Heard(), frame);
  TerminalSends(kNak);
  PollFor(20);
  EXPECT_EQ(Heard(), frame);
  TerminalSends(kNak);
  PollFor(20);
  // The third refusal ends the transmission with EOT and fails the payment. Nothing was taken by
  // the terminal, so the amount replied is 0.
  EXPECT_EQ(Heard(), kEot);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "Terminal is not responding"}));

  // Silence: each 2-s wait ends with EOT, and the third with the failure.
  Submit(2, 4.00);
  PollFor(30);
  EXPECT_EQ(Heard(), kEnq);
  PollFor(2100);
  // The EOT closes the attempt that ran out and the ENQ opens the next one, both within the same
  // poll.
  EXPECT_EQ(Heard(), kEot + kEnq);
  PollFor(2100);
  EXPECT_EQ(Heard(), kEot + kEnq);
  PollFor(2100);
  EXPECT_EQ(Heard(), kEot);
  EXPECT_THAT(replies.back(), (Reply{2, 1, 0, 0, "Terminal is not responding"}));
}

TEST_F(HsbcTerminal, AnAnswerInBlocksIsAcknowledgedBlockByBlockAndABadOneIsRefused) {
  Submit(1, 4.00);
  RequestTaken();
  // A bad block is refused and read afresh; an ENQ inside a block is its data.
  const std::string answer = PaymentAnswer('0');
  // The extra ENQ falls inside the amount. It must neither be answered with an ACK nor break the
  // block.
  const std::string first = answer.substr(0, 10) + kEnq;
  const std::string blocks =
      Block(first, false, true) + Block(first, false) + Block(answer.substr(10), true, true);
  // The spoilt first block, its good repeat and the spoilt last block, in that order.
  EXPECT_EQ(Answer(blocks), kNak + kAck + kNak);
  EXPECT_THAT(replies, IsEmpty());
  // A refused last block refuses the message: the terminal sends it again whole.
  TerminalSends(Block(first, false) + Block(answer.substr(10)));
  PollFor(10);
  EXPECT_EQ(Heard(), kAck + kAck);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 4.00, "Transaction accepted"}));

  // What the terminal sends while idle is dropped with all the rest.
  TerminalSends(kEnq + Block(PaymentAnswer('0')));
  PollFor(10);
  EXPECT_EQ(Heard(), "");
  EXPECT_THAT(replies, SizeIs(1));
}

TEST_F(HsbcTerminal, NoAnswerWithinTheTimeOutLetsTheCashierDecideAndALateOneIsDropped) {
  // Either choice ends the payment and carries the full amount; the cashier's Yes makes it count
  // as paid.
  for (const bool close : {true, false}) {
    SCOPED_TRACE(close);
    replies.clear();
    Submit(1, 4.00);
    RequestTaken();
    PollFor((kTimeOutSeconds - 1) * 1000);
    EXPECT_THAT(replies, IsEmpty());
    // Moves the clock past 30 s without polling, so that the question opens in the poll run by the
    // Operator, where there is someone to answer it.
    clock.AdvanceMs(1100);
    Operator cashier([&] { terminal->Poll(); });
    EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
    // While the question waits, an answer is refused.
    cashier.Do([&] {
      TerminalSends(kEnq + Block(PaymentAnswer('0')));
      terminal->Poll();
      EXPECT_EQ(Heard(), kNak);
    });
    cashier.Press(close ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    EXPECT_THAT(replies, ElementsAre(Reply{1, 1, close ? 1 : 0, 4.00, "Communication Timeout"}));
    // Late, the answer finds the driver idle, and is dropped unanswered.
    TerminalSends(kEnq + Block(PaymentAnswer('0')));
    PollFor(100);
    EXPECT_EQ(Heard(), "");
    EXPECT_THAT(replies, SizeIs(1));
  }
}

// On an IPP-350 the ticket follows the payment: the merchant's receipt is printed, and the
// payment's own answer is the reply.
TEST_F(HsbcTerminal, AnIpp350AsksForTheTicketAndPrintsTheMerchantsReceipt) {
  Start(kIpp350);
  PaidOnAnIpp350(1);
  EXPECT_THAT(replies, IsEmpty());
  EXPECT_EQ(Answer(Block(kMerchantOnly)), kAck);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 4.00, "Transaction accepted"}));
  // Of the sixteen digits just the last four are printed.
  EXPECT_THAT(Printed(), ElementsAre(ElementsAre("SALE", "VISA ************1234")));

  // A refusal is replied once its ticket is printed too; one cancelled on the terminal at once.
  PaidOnAnIpp350(2, '4');
  Answer(Block(kMerchantOnly));
  EXPECT_THAT(replies.back(), (Reply{2, 1, 0, 4.00, "Transaction refused"}));
  Submit(3, 4.00);
  RequestTaken();
  // Status '6' is replied without a ticket request, so the count of printed jobs stays at two.
  Answer(Block(PaymentAnswer('6')));
  EXPECT_THAT(replies.back(), (Reply{3, 1, 0, 4.00, "Cancelled by operator"}));
  EXPECT_THAT(Printed(), SizeIs(2));
}

// Once the payment's own answer is in, the card was charged or not: every end of the ticket's
// exchange replies that answer.
TEST_F(HsbcTerminal, AfterThePaymentsAnswerEveryEndOfTheTicketRepliesIt) {
  Start(kIpp350);
  const Reply accepted{1, 1, 1, 4.00, "Transaction accepted"};

  // A ticket that does not parse.
  PaidOnAnIpp350(1);
  // The block itself is sound and is acknowledged; it is its XML that lacks the closing tags. A
  // NAK would only bring the same ticket again.
  EXPECT_EQ(Answer(Block("<TICKET><RECEIPT>")), kAck);
  EXPECT_THAT(replies, ElementsAre(accepted));

  // A port failure while the ticket is awaited.
  replies.clear();
  PaidOnAnIpp350(1);
  // The same kind of failure before the payment's answer gives "Terminal not ready" with amount 0.
  // Here the charge is known, so the outcome is kept.
  terminal->state = device_state::kLineError | device_state::kCauseNotDelivered;
  PollFor(10);
  EXPECT_THAT(replies, ElementsAre(accepted));
  terminal->state = device_state::kReady;
  PollFor(20);

  // No ticket within the time-out: nothing to ask, the payment was answered.
  replies.clear();
  PaidOnAnIpp350(1);
  // Run in an Operator so that an unexpected question shows up as an unfinished window, with its
  // text in the failure message.
  Operator cashier([&] { PollFor((kTimeOutSeconds + 1) * 1000); });
  EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
  EXPECT_THAT(replies, ElementsAre(accepted));

  // A terminal that stops answering the ticket's request.
  replies.clear();
  Submit(1, 4.00);
  RequestTaken();
  Answer(Block(PaymentAnswer('0')));
  // Three attempts of 2 s each take 6 s, so the ticket request has been given up by then.
  PollFor(7000);
  EXPECT_THAT(replies, ElementsAre(accepted));
  EXPECT_THAT(Printed(), IsEmpty());
  EXPECT_EQ(terminal->protocol(), Device0b070001::Protocol::kIdle);
}

TEST_F(HsbcTerminal, ARefusedSignatureReversesThePaymentAndPrintsTheCustomersReceiptVoid) {
  Start(kIpp350);
  PaidOnAnIpp350(1);
  // Answer does not return while the question is open, as the driver asks from within the poll
  // that received the ticket.
  Operator cashier([&] { Answer(Block(kWithSignature)); });
  EXPECT_TRUE(cashier.Shows("Signature OK?"));
  EXPECT_THAT(Printed(), SizeIs(1)) << "the merchant's receipt, to sign";
  cashier.Press("No");
  EXPECT_TRUE(cashier.Finished());
  EXPECT_EQ(RequestTaken(), Message("00000400", '1', '0', "REVERSAL"));
  Answer(Block(PaymentAnswer('0')));
  // The text is that of the reversal's answer, but the outcome is 0: an accepted reversal means
  // that the payment does not stand.
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 4.00, "Transaction accepted"}));
  const std::vector<std::vector<std::string>> printed = Printed();
  ASSERT_THAT(printed, SizeIs(2));
  EXPECT_THAT(printed[1],
              ElementsAre("* * * * * * * * * * * *", "*        VOID         *",
                          "* * * * * * * * * * * *", "SIGNATURE NOT ACCEPTED", "THANK YOU"));

  // A reversal that the terminal refuses: the receipt as it stands, and a warning.
  PaidOnAnIpp350(2);
  Operator again([&] { Answer(Block(kWithSignature)); });
  again.Press("No");
  RequestTaken();
  // The payment was accepted and its reversal is not, so the customer was charged. The reply is
  // still 0, which is why the operator gets a warning.
  Answer(Block(PaymentAnswer('4')));
  EXPECT_THAT(replies.back(), (Reply{2, 1, 0, 4.00, "Transaction refused"}));
  EXPECT_THAT(Printed().back(), ElementsAre("SIGNATURE VERIFIED", "THANK YOU"));
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre(HasSubstr("Transaction Not Reversed.")));
}

TEST_F(HsbcTerminal, AnAcceptedSignatureAndTheCustomersReceiptAreAsked) {
  Start(kIpp350);
  for (const bool print : {true, false}) {
    SCOPED_TRACE(print);
    replies.clear();
    // The first round leaves its jobs in the spool, so each round counts from here: one job for
    // the merchant and one more if the customer's is wanted.
    const std::size_t before = Printed().size();
    PaidOnAnIpp350(1);
    Operator cashier([&] { Answer(Block(kWithSignature)); });
    cashier.Press("Yes");
    EXPECT_TRUE(cashier.Shows("Do you want to print customer receipt?"));
    cashier.Press(print ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 4.00, "Transaction accepted"}));
    EXPECT_EQ(Printed().size(), before + (print ? 2 : 1));
  }
}

TEST_F(HsbcTerminal, TheDeviceMessageAsksForTheReportOnlyOfAnIdleIpp350) {
  // The results are 6 for a model without reports, 5 for a busy terminal and 0 otherwise.
  EXPECT_EQ(terminal->Message(AsBytes("\x05")), 6) << "an ICT-220 has none";
  Start(kIpp350);
  Submit(1, 4.00);
  PollFor(30);
  EXPECT_EQ(terminal->Message(AsBytes("\x05")), 5);
  EXPECT_EQ(terminal->operation(), Device0b070001::Operation::kPurchase);

  // The server asks for none.
  Start(kIpp350);
  // 0 is returned here as well as for a report that starts, so the line has to be checked to tell
  // them apart.
  EXPECT_EQ(terminal->Message(AsBytes("\x05")), 0);
  PollFor(100);
  EXPECT_EQ(Heard(), "");
  POSTO = 2;
  EXPECT_EQ(terminal->Message(AsBytes("\x05")), 0);
  // Putting the number back before the driver is polled does no harm: the report was already
  // started by the message.
  POSTO = kServerTerminal;
  EXPECT_EQ(RequestTaken(), Message("00000000", '1', '0', "REPORT"));
  // Of a report's ticket the AUXILIARY receipts are printed and the MERCHANT one is passed over.
  Answer(
      Block(Ticket("<RECEIPT STYPE=\"AUXILIARY\"><LF>TOTALS</LF><LO>DLS</LO></RECEIPT>"
                   "<RECEIPT STYPE=\"MERCHANT\"><LF>NOT THIS</LF></RECEIPT>")));
  EXPECT_THAT(Printed(), ElementsAre(ElementsAre("TOTALS", "       ========")));
  EXPECT_EQ(terminal->protocol(), Device0b070001::Protocol::kIdle);
}

// The period and balance answers carry their keyword from character 70 to their end.
TEST_F(HsbcTerminal, AnEndOfDayIsDoneOnlyOnItsExactKeywordAndThenItsReportIsPrinted) {
  Start(kIpp350);
  std::string answer = "01000000000";
  // Pads the answer to 70 characters, so that whatever is appended starts at offset 70, where the
  // keyword is read.
  answer.resize(70, ' ');
  terminal->SelectEndOfDay();
  EXPECT_EQ(RequestTaken(), Message("00000000", '1', '0', "EOD"));
  // A text that ends before the keyword's place is refused like a damaged block, and the driver
  // goes on waiting for a better one.
  EXPECT_EQ(Answer(Block(answer.substr(0, 69))), kNak) << "too short";
  // Long enough to be acknowledged, but "EODOKX" is not "EODOK": the operation ends and no report
  // is requested.
  TerminalSends(Block(answer + "EODOKX"));
  PollFor(10);
  EXPECT_EQ(Heard(), kAck);
  EXPECT_EQ(terminal->protocol(), Device0b070001::Protocol::kIdle);
  EXPECT_EQ(terminal->operation(), Device0b070001::Operation::kNone);

  terminal->SelectEndOfDay();
  RequestTaken();
  // The exact keyword starts the report at once, in a window that stays open until the ticket
  // comes.
  Operator cashier([&] { Answer(Block(answer + "EODOK")); });
  EXPECT_TRUE(cashier.Shows("Waiting for report..."));
  cashier.Do([&] {
    // The end of day's answer was acknowledged before the window opened.
    EXPECT_EQ(Heard(), kAck);
    EXPECT_EQ(RequestTaken(), Message("00000000", '1', '0', "REPORT"));
    Answer(Block(Ticket("<RECEIPT STYPE=\"AUXILIARY\"><LF>DAY TOTALS</LF></RECEIPT>")));
  });
  EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
  EXPECT_THAT(Printed(), ElementsAre(ElementsAre("DAY TOTALS")));
  EXPECT_THAT(replies, IsEmpty());
}

TEST_F(HsbcTerminal, TheMenuIsAnIpp350sAndItsReportGivesUpAfterElevenSeconds) {
  Operator nothing([&] { terminal->ShowOperatorMenu(); });
  EXPECT_TRUE(nothing.Finished()) << "an ICT-220 has no menu";

  Start(kIpp350);
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  EXPECT_EQ(cashier.Title(), "Ingenico HSBC");
  cashier.Press("Print Report");
  EXPECT_TRUE(cashier.Shows("Waiting for report..."));
  cashier.Do([&] { EXPECT_EQ(RequestTaken(), Message("00000000", '1', '0', "REPORT")); });
  // Ten seconds, with the little that the handshake took, are still short of the eleven; the 1.5 s
  // below go past them.
  cashier.LetTimePass(clock, 10'000);
  EXPECT_FALSE(cashier.Finished());
  cashier.LetTimePass(clock, 1'500);
  EXPECT_TRUE(cashier.Finished());
  EXPECT_EQ(terminal->protocol(), Device0b070001::Protocol::kIdle);

  // The next payment is taken.
  PaidOnAnIpp350(1);
  Answer(Block(kMerchantOnly));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 4.00, "Transaction accepted"}));

  // While a payment runs, the menu only says that the terminal is busy.
  Submit(2, 4.00);
  PollFor(30);
  Operator late([&] { terminal->ShowOperatorMenu(); });
  // The choice is refused through a queued text, and the running purchase keeps its place.
  late.Press("X Balances");
  EXPECT_TRUE(late.Finished());
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("Terminal busy. Try again later"));
  EXPECT_EQ(terminal->operation(), Device0b070001::Operation::kPurchase);
}

TEST_F(HsbcTerminal, TheMenusRefundTakesAnAmountAndShowsItsOutcome) {
  Start(kIpp350);
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  cashier.Press("Refund");
  EXPECT_EQ(cashier.Title(), "Electronic Refund (TPA)");
  // The button is enabled by a positive amount; an empty field and a zero both leave it disabled.
  EXPECT_FALSE(cashier.Find("Ok")->enabled());
  cashier.Press("Amount").Type("0").PressKey(key::kEnter);
  EXPECT_FALSE(cashier.Find("Ok")->enabled());
  cashier.Press("Amount").Type("7.5").PressKey(key::kEnter);
  ASSERT_TRUE(cashier.Find("Ok")->enabled());
  cashier.Press("Ok");
  EXPECT_TRUE(cashier.Shows("Refund..."));
  cashier.Do([&] {
    // 7.5 becomes 750 pence, and the sign is '1' although the operator typed a positive amount.
    EXPECT_EQ(RequestTaken(), Message("00000750", '2', '1', ""));
    Answer(Block(PaymentAnswer('0')));
    RequestTaken();
    Answer(Block(kMerchantOnly));
  });
  EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
  // A refund from the menu has no request behind it, so its outcome is shown to the operator and
  // no reply is sent.
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre("Transaction accepted"));
  EXPECT_THAT(replies, IsEmpty());
}

// Random bytes and blocks at the driver: it never answers a payment twice, nor leaves it open.
TEST_F(HsbcTerminal, RandomFramesNeverGiveASecondReplyNorLeaveAPaymentOpen) {
  // Thirty steps of less than 3 s each stay around 90 s, so the time-out question cannot come up
  // among the random steps.
  constexpr int kLongTimeOut = 600;
  // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
  std::mt19937 random(137);
  const std::vector<std::string> texts = {PaymentAnswer('0'),
                                          PaymentAnswer('4'),
                                          PaymentAnswer('6'),
                                          kMerchantOnly,
                                          kWithCustomer,
                                          "<TICKET><RECEIPT",
                                          "",
                                          "01",
                                          std::string("\x03\x17\x02", 3)};
  int paid = 0;
  int unpaid = 0;
  for (int round = 0; round < 120; ++round) {
    Start(round % 2 == 0 ? kIct220 : kIpp350, kLongTimeOut);
    replies.clear();
    Submit(round, 1.00);
    for (int step = 0; step < 30 && terminal->operation_running(); ++step) {
      std::string bytes;
      switch (random() % 7) {
        case 0: bytes = kAck; break;
        case 1: bytes = kNak; break;
        case 2: bytes = kEnq; break;
        case 3:
          // About a third of the blocks are marked as not the last and a fifth have a bad check
          // byte. One of the texts consists of ETX, ETB and STX, so an end mark turns up inside
          // the block.
          bytes = Block(texts[random() % texts.size()], random() % 3 != 0, random() % 5 == 0);
          break;
        case 4:
          for (int n = random() % 40; n > 0; --n) bytes += static_cast<char>(random() % 256);
          break;
        // Sends nothing: the bytes stay empty and just the time moves, by up to 2999 ms.
        case 5: clock.AdvanceMs(random() % 3000); break;
        case 6: bytes = kEot; break;
      }
      TerminalSends(bytes);
      // A question that the bytes brought up is answered at random.
      Operator cashier([&] { PollFor(20); });
      while (!cashier.Finished()) cashier.Press(random() % 2 == 0 ? "Yes" : "No");
    }
    // Lets an exchange that is still knocking use up its three 2-s attempts. What runs after that
    // is waiting for an answer.
    PollFor(10000);
    if (terminal->operation_running()) {
      // Runs out the time-out, so that the question appears and its "No" ends the payment as
      // unpaid.
      clock.AdvanceMs(kLongTimeOut * 1000);
      Operator cashier([&] { PollFor(20); });
      while (!cashier.Finished()) cashier.Press("No");
    }
    // An assertion, as the lines below read the first reply.
    ASSERT_THAT(replies, SizeIs(1)) << "round " << round;
    EXPECT_EQ(replies[0].id, round);
    (replies[0].reply == 1 ? paid : unpaid) += 1;
    Sent();
    DiscardQueuedMessages();
  }
  // Shows that the random rounds reached both outcomes; otherwise the check for a single reply
  // would have covered one path.
  EXPECT_GT(paid, 0);
  EXPECT_GT(unpaid, 0);
}

TEST_F(HsbcTerminal, AStopAnswersTheRunningPayment) {
  Submit(1, 3.00);
  RequestTaken();
  EXPECT_TRUE(terminal->Stop(false));
  // No answer had come from the terminal, so the amount is 0 and the text makes no claim about the
  // card.
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "Transaction not completed"}));
  EXPECT_FALSE(terminal->operation_running());
}

// Reads and prints tickets directly through HsbcTicket, with a printer but no driver, so the
// layout is tested apart from the protocol.
class HsbcReceipts : public DeviceSite {
 protected:
  HsbcReceipts() {
    ConfigureTwoPrinters(site);
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kSystemPrinter));
  }
  std::vector<std::vector<std::string>> Print(const std::string& xml, std::string_view type,
                                              bool signature_refused = false) {
    HsbcTicket ticket;
    EXPECT_TRUE(ticket.Read(xml));
    // Prints the receipts of the given type; with signature_refused they take the form for a
    // signature that was not accepted.
    ticket.Print(type, signature_refused);
    return SpooledJobs(site, kSystemPrinter, false);
  }
};

TEST_F(HsbcReceipts, EachReceiptOfTheTypeIsOneDocumentWithItsSizesAndBoxes) {
  const std::string xml = Ticket(
      "<receipt stype=\"merchant\"><LF W=\"YES\">SALE</LF><LO>VOIDBOX</LO></receipt>"
      "<RECEIPT STYPE=\"CUSTOMER\"><LF>NOT THIS</LF></RECEIPT>");
  // Tag names and types match in either case. W="YES" prints double width by putting a space
  // before each letter, so SALE becomes " S A L E".
  EXPECT_THAT(Print(xml, "MERCHANT"),
              ElementsAre(ElementsAre(" S A L E", "* * * * * * * * * * * *",
                                      "*        VOID         *", "* * * * * * * * * * * *")));
}

TEST_F(HsbcReceipts, LayoutItemsAndTwoMerchantReceipts) {
  const std::string xml = Ticket(
      "<RECEIPT STYPE=\"MERCHANT\"><LF W=\"yes\">A</LF><LF>B</LF><LO>LS</LO><LO>DLS</LO>"
      "<LO>DECLINEBOX</LO><LO>UNKNOWN</LO><LF B=\"YES\">\xA3 4.00</LF></RECEIPT>"
      "<RECEIPT STYPE=\"MERCHANT\"><LF>SECOND</LF></RECEIPT>");
  // An unknown layout item prints nothing and does not stop the receipt. The pound sign is 0xA3 in
  // ISO-8859-1 and goes to the printer as 0x9C, its place in code pages 437 and 850.
  EXPECT_THAT(Print(xml, "MERCHANT"),
              ElementsAre(ElementsAre(" A", "B", "       --------", "       ========",
                                      "* * * * * * * * * * * *", "*      DECLINED       *",
                                      "* * * * * * * * * * * *", "\x9C 4.00"),
                          ElementsAre("SECOND")));
}

TEST_F(HsbcReceipts, TheFlagsAndTheRefusedSignaturesForm) {
  const auto flags = [](const std::string& receipts) {
    HsbcTicket ticket;
    EXPECT_TRUE(ticket.Read(Ticket(receipts)));
    const HsbcTicketFlags read = ticket.Flags();
    return std::pair(read.signature_box, read.customer_receipt);
  };
  // The name matches in either case. The second ticket has ID 30 on a customer receipt and does
  // not count as having a signature box.
  EXPECT_EQ(flags("<RECEIPT STYPE=\"MERCHANT\"><LF ID=\"31\" ID_NAME=\"signature box\">X</LF>"
                  "</RECEIPT>"),
            std::pair(true, false));
  EXPECT_EQ(flags("<RECEIPT STYPE=\"customer\"><LF ID=\"30\" ID_NAME=\"SIGNATURE BOX\">X</LF>"
                  "</RECEIPT>"),
            std::pair(false, true));

  const std::string xml = Ticket(
      "<RECEIPT STYPE=\"CUSTOMER\"><LF ID_NAME=\"cvm result\" H=\"YES\">PIN</LF>"
      "<LF>OWN TEXT</LF></RECEIPT>");
  // The void box and the refusal take the place of the CVM RESULT line, and the other lines are
  // printed as they are.
  EXPECT_THAT(
      Print(xml, "CUSTOMER", true),
      ElementsAre(ElementsAre("* * * * * * * * * * * *", "*        VOID         *",
                              "* * * * * * * * * * * *", "SIGNATURE NOT ACCEPTED", "OWN TEXT")));
  HsbcTicket broken;
  EXPECT_FALSE(broken.Read("<TICKET><RECEIPT>"));
  EXPECT_FALSE(broken.Read("not a ticket"));
}

class HsbcSettingsWindow : public DeviceSite {};

TEST_F(HsbcSettingsWindow, ANewTerminalHasTheDefaultsAndItsWindowStoresWhatIsChosen) {
  // A new record already holds the defaults, before any settings window has been opened.
  DriverInfo info = NewDeviceRecord(0x0B070001, 0x0B070001, 1);
  EXPECT_EQ(info.GetInt("TIME_OUT"), 240);
  EXPECT_EQ(info.GetInt("MODEL"), 0);

  Operator technician([&] { ConfigureDeviceSettings(0x0B070001, info); });
  EXPECT_EQ(technician.Title(), "INGENICO (HSBC)");
  technician.Press("Timeout (seconds)").Type("90").PressKey(key::kEnter);
  technician.Press("Model").Choose("IPP-350").Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_EQ(info.GetInt("TIME_OUT"), 90);
  // The list's IPP-350 is stored as 1, the value the driver tests pass as kIpp350.
  EXPECT_EQ(info.GetInt("MODEL"), 1);

  Operator other([&] { ConfigureDeviceSettings(0x0B070001, info); });
  // The choice is made in the window before Cancel, so the unchanged 1 below shows that nothing is
  // stored until OK.
  other.Press("Model").Choose("ICT-220").Press("Cancel");
  EXPECT_TRUE(other.Finished());
  EXPECT_EQ(info.GetInt("MODEL"), 1);
}

}  // namespace
