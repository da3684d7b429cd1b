/*
 * Drives an electronic payment driver against a scripted terminal at the other end of a pipe and
 * checks both sides: the request blocks that go out and the replies that come back. The block
 * builders make answers byte by byte, and the fixture connects a driver, polls it on a test clock
 * and collects its replies. Most tests follow one path: submit or send a message, poll so the
 * request leaves, read what was sent, send an answer, poll again and compare the reply. Where the
 * driver opens a window, the poll runs inside an Operator, because the window holds that poll
 * until a button is pressed. The rest check the field parser, the pinpad request builder and the
 * settings window without a terminal.
 */
#include "payterm/ingelink_svdi/svdi.h"

#include <gmock/gmock.h>

#include <random>

#include "core/error_queue.h"
#include "core/log.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "payterm/terminal_on_a_pipe.h"
#include "screen/card_read.h"
#include "shop/business_day.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

using Reply = EpayReplySeen;

// Written to the terminal's IMPSIS setting and later used to read the spooled jobs, so both must
// name the same printer.
constexpr int kSystemPrinter = 2;

// One tagged field of an answer.
std::string Field(std::string_view tag, std::string_view value) {
  // The length is one byte, so a value must stay under 256 characters; a longer one would wrap and
  // announce too few. Field("A030", "P151") gives A030, a byte of value 4, then P151.
  return std::string(tag) + static_cast<char>(value.size()) + std::string(value);
}

// An answer block: the return code and receipt size little-endian, the receipt, the field area.
std::string Answer(std::uint32_t code, std::string_view fields = {},
                   std::string_view receipt = {}) {
  // Starts as a full block of zero bytes and is then overwritten in place, so its length does not
  // change as long as the receipt, the fields and their 10 bytes of sizes fit in kAnswerSize.
  std::string block(svdi::kAnswerSize, '\0');
  for (int byte = 0; byte < 4; ++byte) {
    // The cast keeps the low 8 bits, so each turn writes the next higher byte: code 98 becomes 98,
    // 0, 0, 0.
    block[byte] = static_cast<char>(code >> (8 * byte));
    block[4 + byte] = static_cast<char>(receipt.size() >> (8 * byte));
  }
  block.replace(8, receipt.size(), receipt);
  const std::size_t area = 8 + receipt.size();
  // Unlike the two sizes at the front, the length of the field area goes high byte first. An area
  // of 300 bytes is written as 1, 44.
  block[area] = static_cast<char>(fields.size() >> 8);
  block[area + 1] = static_cast<char>(fields.size() & 0xff);
  block.replace(area + 2, fields.size(), fields);
  return block;
}

// The answer that completes a plain purchase; another message code can be passed for operations
// that end with a different one.
std::string Paid(std::string_view code = "P151") { return Answer(0, Field("A030", code)); }

// A payment done whose receipt size and field length claim more than the block holds.
std::string ClaimingMore() {
  // The one-character receipt puts the field area at byte 9, which is why bytes 9 and 10 are the
  // ones overwritten below.
  std::string block = Answer(0, {}, "x");
  // Read low byte first this is 2147483647, the largest positive 32-bit value, so adding an offset
  // to it in signed arithmetic would overflow. The field length becomes 65535.
  block.replace(4, 4, "\xff\xff\xff\x7f");
  block[9] = '\xff';
  block[10] = '\xff';
  return block;
}

// What a request block holds, by its parts.
std::string Block(char code, char flag, std::string_view cents = "00000000",
                  std::string_view data = "0000000000000000000000") {
  // Byte 10, between the eight digits of cents and the data, is left at zero, as is everything
  // after the data. Comparing whole blocks therefore also checks the padding.
  std::string block(svdi::kRequestSize, '\0');
  block[0] = code;
  block[1] = flag;
  block.replace(2, 8, cents);
  block.replace(11, data.size(), data);
  return block;
}

// Fixture with a connected, ready driver for each test. It connects in its constructor, and a test
// that needs other settings calls Start again, which connects a new driver.
class SvdiServer : public TerminalOnAPipe<Device0b080001> {
 protected:
  // Kept as a constant because the time-out tests work out their clock steps from it.
  static constexpr int kTimeOutSeconds = 30;

  SvdiServer() { Start(); }

  // The keys are applied after TIME_OUT, so a test could override that one too. Settings are put
  // on the driver before Connect, and the messages queued while connecting are thrown away so that
  // later checks of the queue see just the test's own.
  void Start(const std::vector<std::pair<std::string, int>>& keys = {}) {
    DriverInfo settings("0B080001");
    settings.SetInt("TIME_OUT", kTimeOutSeconds);
    for (const auto& [key, value] : keys) settings.SetInt(key, value);
    auto driver = std::make_shared<Device0b080001>();
    driver->settings = settings;
    driver->dev_id = kSvdiType;
    Connect(driver);
    PollFor(10);  // The server is ready.
    DiscardQueuedMessages();
  }

  // A purchase whose request the server has received.
  void PurchaseSent(int id, double value) {
    // Sent() hands over what has arrived and empties it. Reading it here means the next Sent() in
    // a test shows only what followed the purchase.
    Submit(id, value);
    PollFor(20);
    Sent();
  }
};

// 12.34 goes out as 1234 cents padded to eight digits, and the reply carries the amount that was
// submitted, since the answer holds none.
TEST_F(SvdiServer, APurchaseSendsOneBlockAndIsPaidTheAmountSentOnAPaymentDone) {
  Submit(1, 12.34);
  PollFor(20);
  EXPECT_EQ(Sent(), Block('S', '0', "00001234"));
  const std::string answer = Answer(0, Field("A030", "P151") + Field("A090", "0"));
  // In pieces across polls: only the whole block is an answer.
  for (std::size_t at = 0; at < answer.size(); at += 1000) {
    // The last piece is sent without the check below, because after it the block is complete and a
    // reply is expected.
    TerminalSends(answer.substr(at, 1000));
    PollFor(10);
    if (at + 1000 < answer.size()) {
      EXPECT_THAT(replies, IsEmpty()) << at;
    }
  }
  PollFor(10);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Successful payment"}));
  EXPECT_EQ(reply_headers[0], "gsfo>epay");
  EXPECT_FALSE(terminal->operation_running());
  EXPECT_EQ(terminal->current_operation(), 0);
}

// Eight digits of cents: a larger amount, or one below nothing, would go out as another one.
TEST_F(SvdiServer, APurchaseWhoseAmountTheBlockCannotHoldIsRefusedAndNothingIsSent) {
  // 1,000,000.00 is 100000000 cents, nine digits, while 999,999.99 is 99999999 and still fits. The
  // refusal has amount 0 and leaves no operation running, so the next purchase can start.
  int id = 1;
  for (const double value : {1'000'000.00, -12.34}) {
    SCOPED_TRACE(value);
    replies.clear();
    Submit(id, value);
    PollFor(20);
    EXPECT_EQ(Sent(), "");
    EXPECT_THAT(replies, ElementsAre(Reply{id, 1, 0, 0, "The transaction did not complete"}));
    EXPECT_FALSE(terminal->operation_running());
    ++id;
  }
  PurchaseSent(id, 999'999.99);
}

TEST_F(SvdiServer, EveryOtherAnswerToAPurchaseRefusesItWithItsText) {
  struct Case {
    std::uint32_t code;
    std::string fields;
    std::string reason;
  };
  // Codes 5 and 50 share one text, and a code with no text of its own gets the unknown one. With
  // code 0 the A030 message decides: P142 is what a period close ends with, so it does not pay a
  // purchase.
  const std::vector<Case> cases = {
      {1, "",
       "Unable to communicate with the pinpad.\r\nVerify it's connection and/or the "
       "communication port's configuration"},
      {5, "", "An internal error has occurred"},
      {50, "", "An internal error has occurred"},
      {10, "", "The transaction was cancelled by the pinpad"},
      {11, "", "An incorrect PIN was inserted"},
      {16, "", "The transaction was rejected by host"},
      {123, "", "Unknown return code"},
      // A message of another kind would leave the payment window waiting.
      {0, Field("A030", "P999"), "The transaction did not complete"},
      {0, Field("A030", "P142"), "The transaction did not complete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Cleared for each case, so the exact match below also proves that one answer gives one reply.
    // The refusals carry amount 0, not the 4.00 asked for.
    replies.clear();
    PurchaseSent(1, 4.00);
    TerminalSends(Answer(c.code, c.fields));
    PollFor(20);
    EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, c.reason}));
    EXPECT_FALSE(terminal->operation_running());
  }
}

TEST_F(SvdiServer, APeriodOpenAndCloseAreAnsweredAndSendThePlainCodes) {
  for (const auto& [command, code, message] :
       std::vector<std::tuple<std::string_view, char, std::string>>{
           {epay::kClosePeriod, 'V', "P142"}, {epay::kOpenPeriod, 'O', "P001"}}) {
    SCOPED_TRACE(code);
    replies.clear();
    // The period operations have no amount, so the block keeps its zero cents and zero data, and
    // the reply has amount 0 and an empty text.
    Submit(Request(7, 0, command));
    PollFor(20);
    EXPECT_EQ(Sent(), Block(code, '0'));
    TerminalSends(Answer(0, Field("A030", message)));
    PollFor(20);
    EXPECT_THAT(replies, ElementsAre(Reply{7, 1, 1, 0, ""}));
  }
  // Device messages 1 and 2 close and open the period the same way.
  ASSERT_EQ(terminal->Message(AsBytes("\x01\0\0\0\0\0\0\0")), 0);
  PollFor(20);
  EXPECT_EQ(Sent(), Block('V', '0'));
  // Message returns 0 when the operation starts, 1 when the server is not ready and 2 when another
  // operation is running. The close sent just above is still unanswered here.
  EXPECT_EQ(terminal->Message(AsBytes("\x02")), 2) << "busy";
  // This answer frees the driver; without it the open period below would be refused as busy too.
  TerminalSends(Answer(0, Field("A030", "P142")));
  PollFor(20);
  ASSERT_EQ(terminal->Message(AsBytes("\x02")), 0);
  PollFor(20);
  EXPECT_EQ(Sent(), Block('O', '0'));
}

TEST_F(SvdiServer, ARequestIsRefusedWhileTheServerIsNotReadyOrBusy) {
  PurchaseSent(1, 2.00);
  Submit(2, 3.00);
  // The second purchase is refused inside Submit, with no poll needed, and the first one stays
  // open and unanswered.
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 0, 0, "Server busy. Try again later"}));
  // The line drops: the purchase is answered at once, and nothing is taken until it is back.
  terminal->state = device_state::kLineError | device_state::kCauseNotDelivered;
  // The poll is what notices the changed state. It answers the open purchase and swaps the line
  // error for the reported flag, while the cause flag is kept.
  PollFor(10);
  EXPECT_EQ(terminal->state, device_state::kReported | device_state::kCauseNotDelivered);
  EXPECT_THAT(replies.back(), (Reply{1, 1, 0, 0, "Server is not responding"}));
  Submit(3, 3.00);
  EXPECT_THAT(replies.back(), (Reply{3, 1, 0, 0, "Server not ready. Try again later"}));
  EXPECT_EQ(terminal->Message(AsBytes("\x01")), 1);
  terminal->state = device_state::kReady;
  PollFor(10);
  PurchaseSent(4, 3.00);
  TerminalSends(Paid());
  PollFor(20);
  EXPECT_THAT(replies.back(), (Reply{4, 1, 1, 3.00, "Successful payment"}));
  // The replies come in the order 2, 1, 3, 4. Four in all shows that purchase 1, cut off by the
  // line error, was not answered again once the line came back.
  EXPECT_THAT(replies, SizeIs(4));
}

TEST_F(SvdiServer, AnAnswerWhileIdleIsDroppedAndACancelEndsThePurchase) {
  // Nothing is running yet, so this block has no purchase to belong to. If it stayed buffered it
  // would pay the next purchase with no one having paid.
  TerminalSends(Paid());
  PollFor(20);
  PurchaseSent(1, 2.00);
  // One second is far below the 30 second time-out, so a reply in this time could only come from
  // the stale block.
  PollFor(1000);
  EXPECT_THAT(replies, IsEmpty()) << "the old answer was taken for this one";
  // A cancel gives no reply of its own: the final check finds just the reply to purchase 2.
  EXPECT_EQ(terminal->CancelEpayRequest(epay::kPay, 1), 0);
  EXPECT_FALSE(terminal->operation_running());
  PurchaseSent(2, 5.00);
  TerminalSends(Paid());
  PollFor(20);
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 1, 5.00, "Successful payment"}));
}

TEST_F(SvdiServer, NoAnswerAsksAboutAPurchaseAndFailsAnyOtherOperation) {
  for (const bool close : {true, false}) {
    replies.clear();
    PurchaseSent(1, 8.00);
    // Ends just short of the time-out: 20 ms have passed in PurchaseSent and 29,900 ms pass here.
    // The 200 ms step below then crosses 30,000 ms without a poll, so the time-out is found by the
    // poll that runs inside the Operator.
    PollFor(kTimeOutSeconds * 1000 - 100);
    EXPECT_THAT(replies, IsEmpty());
    clock.AdvanceMs(200);
    Operator cashier([&] { terminal->Poll(); });
    EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
    cashier.Press(close ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    // Both choices answer with the purchase's amount and the same text; only the accepted flag
    // follows the button. An ordinary refusal carries amount 0 instead.
    EXPECT_THAT(replies, ElementsAre(Reply{1, 1, close ? 1 : 0, 8.00, "Communication Timeout"}));
    EXPECT_FALSE(terminal->operation_running());
  }
  replies.clear();
  Submit(Request(2, 0, epay::kOpenPeriod));
  // Runs with no Operator, since an operation other than a purchase fails on time-out without a
  // question.
  PollFor(kTimeOutSeconds * 1000 + 30);
  EXPECT_THAT(replies, ElementsAre(Reply{2, 1, 0, 0, "Communication Timeout"}));
}

// The server asks to confirm a purchase whose end it is not sure of; the operator reprints the
// last receipt, as often as needed, and is asked about the purchase, whose amount is answered.
TEST_F(SvdiServer, AReprintedPurchaseReceiptAlwaysLeadsToTheQuestionWithThePurchasesAmount) {
  PurchaseSent(1, 12.34);
  // Codes 98 and 99 both open the confirmation window; reprinting from it sends a Z request while
  // the purchase stays open.
  TerminalSends(Answer(98));
  Operator cashier([&] { PollFor(10); });
  EXPECT_TRUE(cashier.Shows("Please confirm that the transaction terminated successfully."));
  cashier.PressCode(3);  // Print Last Receipt.
  EXPECT_TRUE(cashier.Finished());
  // The first pass reads the Z of the first reprint and answers it with another unsure code, which
  // brings the window back. The second pass reads the Z of the second reprint, which is answered
  // after the loop.
  for (int reprint = 0; reprint < 2; ++reprint) {
    PollFor(10);
    EXPECT_EQ(Sent(), Block('Z', '0')) << reprint;
    if (reprint == 0) {
      // Once more unsure: another reprint.
      TerminalSends(Answer(99));
      Operator again([&] { PollFor(10); });
      again.PressCode(3);
      EXPECT_TRUE(again.Finished());
    }
  }
  EXPECT_THAT(replies, IsEmpty());
  // The same answer would pay a plain purchase at once. After a reprint it only says that the
  // receipt was printed, so the operator has to decide.
  TerminalSends(Answer(0, Field("A030", "P151")));
  Operator asked([&] { PollFor(20); });
  EXPECT_TRUE(asked.Shows("Do you want to close table?"));
  asked.Press("Yes");
  EXPECT_TRUE(asked.Finished());
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Transaction was confirmed by operator"}));

  // Confirmed or not in the window itself, also with the purchase's amount.
  for (const auto& [button, reply] : std::vector<std::pair<std::string, Reply>>{
           {"Ok", {2, 1, 1, 5.00, "Transaction was confirmed by operator"}},
           {"Cancel", {2, 1, 0, 5.00, "Transaction was not confirmed by operator"}}}) {
    replies.clear();
    PurchaseSent(2, 5.00);
    TerminalSends(Answer(98));
    Operator window([&] { PollFor(10); });
    window.Press(button);
    EXPECT_TRUE(window.Finished());
    EXPECT_THAT(replies, ElementsAre(reply));
  }
}

TEST_F(SvdiServer, AConfirmedDeliveryIsSentAsTheSaleConfirmationAndAnsweredWithThePurchase) {
  for (const bool delivered : {true, false}) {
    replies.clear();
    PurchaseSent(3, 7.50);
    // Code 20 makes the driver ask about the delivery, and both answers are sent on to the server.
    TerminalSends(Answer(20));
    Operator cashier([&] { PollFor(20); });
    EXPECT_TRUE(cashier.Shows("Please confirm the product's delivery"));
    cashier.Press(delivered ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    PollFor(10);
    // The flag here is a raw byte of value 1 or 0, not the digit used in the other requests.
    EXPECT_EQ(Sent(), Block('f', delivered ? '\x01' : '\x00'));
    // Even a payment done does not settle the purchase after this step: the operator is asked, and
    // a No refuses it with the amount 7.50.
    TerminalSends(Paid("P151"));
    Operator asked([&] { PollFor(20); });
    asked.Press("No");
    EXPECT_TRUE(asked.Finished());
    EXPECT_THAT(replies,
                ElementsAre(Reply{3, 1, 0, 7.50, "Transaction was not confirmed by operator"}));
  }
}

TEST_F(SvdiServer, APrivateLabelCardChoosesItsPaymentOptionOrCancelsIt) {
  // Of the three rows only Gold is offered. Private is the parent entry 70 itself and Other has
  // parent 1, so listing either one would let the cashier pick a wrong option.
  for (const auto& [code, parent, user_code, name] :
       std::vector<std::tuple<int, int, std::string, std::string>>{
           {70, 70, "70", "Private"}, {71, 70, "12", "Gold"}, {72, 1, "13", "Other"}}) {
    EXPECT_TRUE(paymentmethod.Insert(
        {.code = code, .parent = parent, .user_code = user_code, .name = name, .forfc = true}));
  }
  for (const bool choose : {true, false}) {
    replies.clear();
    PurchaseSent(4, 10.00);
    TerminalSends(Answer(77));
    Operator cashier([&] { PollFor(20); });
    EXPECT_EQ(cashier.Title(), "Choose a payment option");
    EXPECT_THAT(cashier.Rows("Code Description"), ElementsAre("12\tGold")) << cashier.Sees();
    cashier.Press(choose ? "Ok" : "Cancel");
    EXPECT_TRUE(cashier.Finished());
    PollFor(10);
    // The purchase's cents are sent again with the choice. The user code takes three places, so 12
    // becomes 012, and a cancel puts CAN in the same three places.
    EXPECT_EQ(Sent(), Block('p', '0', "00001000",
                            choose ? "0120000000000000000000" : "CAN0000000000000000000"));
    // After a cancel the server still has to answer, and it is that answer which ends the
    // purchase.
    TerminalSends(choose ? Paid() : Answer(12));
    PollFor(20);
    EXPECT_THAT(replies,
                ElementsAre(choose ? Reply{4, 1, 1, 10.00, "Successful payment"}
                                   : Reply{4, 1, 0, 0, "The transaction did not complete"}));
  }
}

TEST_F(SvdiServer, TheVerificationNoticeIsShownBeforeThePaymentIsAnswered) {
  PurchaseSent(5, 1.00);
  // A090 with 3 brings up the notice, while the 0 in the first purchase test does not.
  TerminalSends(Answer(0, Field("A030", "P151") + Field("A090", "3")));
  Operator cashier([&] { PollFor(20); });
  EXPECT_TRUE(cashier.Shows("The signature must be verified and the client must be identified"));
  // Polls meanwhile answer nothing.
  cashier.Do([&] { PollFor(kTimeOutSeconds * 1000); });
  EXPECT_THAT(replies, IsEmpty());
  cashier.Press("OK");
  EXPECT_TRUE(cashier.Finished());
  EXPECT_THAT(replies, ElementsAre(Reply{5, 1, 1, 1.00, "Successful payment"}));
}

TEST(SvdiAnswerFields, ATreeGroupsTheTotalsAndRecordsOfEachMessage) {
  // The first A164 announces 123 transactions and the second, further down, one contract. The
  // parser needs these counts to know where a group ends and the plain fields resume.
  std::string fields = Field("A030", "P142") + Field("A001", "7") + Field("A164", "123");
  for (int transaction = 0; transaction < 123; ++transaction) {
    fields += Field("A054", "T") + Field("A052", "1") + Field("A053", "0000000100");
  }
  // The contract takes the six fields from A054 to A103. The A089 and A149 after it fall back
  // among the message's own fields, from which the total is read.
  fields += Field("A164", "01") + Field("A054", "VISA") + Field("A052", "2") + Field("A149", "-") +
            Field("A053", "0000012345") + Field("A149", "+") + Field("A103", "00000100") +
            Field("A089", "0000012345") + Field("A149", "-");
  // A new A030 starts the next message. Its A346 announces two records, and the A999 after them
  // lands among the plain fields.
  fields += Field("A030", "P108") + Field("A346", "2") + Field("A135", "a") + Field("A132", "b") +
            Field("A161", "c") + Field("A134", "d") + Field("A999", "e");
  const SMLnode tree = SvdiParseReplyFields(0, 0, fields);
  // Two nodes for the return code and size come first, then one for each A030, which is why the
  // messages are children 2 and 3.
  ASSERT_EQ(tree.ChildCount(), 4);
  const SMLnode& totals = *tree.Child(2);
  EXPECT_EQ(totals.GetText("fields.A030"), "P142");
  EXPECT_EQ(totals.Find("transactions")->ChildCount(), 123);
  EXPECT_EQ(totals.Find("contracts")->ChildCount(), 1);
  EXPECT_EQ(totals.Find("contracts")->Child(0)->ChildCount(), 6);
  EXPECT_EQ(totals.GetText("fields.A089"), "0000012345");
  const SMLnode& records = *tree.Child(3);
  EXPECT_EQ(records.Find("records")->ChildCount(), 2);
  EXPECT_EQ(records.GetText("fields.A999"), "e");

  const SvdiPeriodTotals read = SvdiReadPeriodTotals(tree);
  // The tree uses all three digits and holds 123 transactions, but the totals read two characters
  // and get 12. The list of transactions is capped separately.
  EXPECT_EQ(read.transaction_count, 12) << "the first two characters of 123";
  EXPECT_THAT(read.transactions, SizeIs(SvdiPeriodTotals::kMostTransactions));
  ASSERT_THAT(read.contracts, SizeIs(1));
  // The amounts are in cents and take the sign of the A149 before them: 0000012345 after a minus
  // is -123.45, and 00000100 after a plus is 1.00.
  EXPECT_DOUBLE_EQ(read.contracts[0].amount, -123.45);
  EXPECT_DOUBLE_EQ(read.contracts[0].commission, 1.00);
  // The total takes its sign from the first A149 among the fields: the last one here.
  EXPECT_DOUBLE_EQ(read.total, -123.45);
  EXPECT_EQ(SvdiFindFieldValue(fields, "A001"), "7");
  // A missing tag gives an empty text, the same as a field of length zero.
  EXPECT_EQ(SvdiFindFieldValue(fields, "Z000"), "");
}

TEST(SvdiAnswerFields, AFieldAreaCutShortReadsWhatItHolds) {
  // The last field announces nine characters and has two. Both readers must stop at the end of the
  // area instead of trusting the length byte.
  const std::string fields = Field("A030", "P151") + "A090" + static_cast<char>(9) + "12";
  const SMLnode tree = SvdiParseReplyFields(0, 0, fields);
  EXPECT_EQ(tree.GetText("command.fields.A090"), "12");
  EXPECT_EQ(SvdiFindFieldValue(fields, "A090"), "12");
  // Two characters are too few even for a tag, yet a command node is still made, so callers can
  // count on finding one.
  EXPECT_EQ(SvdiParseReplyFields(0, 0, "A0").ChildCount(), 3) << "ret, siz and one command";
}

// Adds a helper that runs a whole period close, from the request to the server's answer, and an
// answer with the totals of one contract.
class SvdiPeriodClose : public SvdiServer {
 protected:
  void ClosePeriod(int id, const std::string& answer) {
    Submit(Request(id, 0, epay::kClosePeriod));
    PollFor(20);
    Sent();
    TerminalSends(answer);
    PollFor(20);
  }
  // The A164 of 00 announces no transactions and the one of 01 a single contract, so that contract
  // is the one thing there is to record.
  static std::string OneContract() {
    return Answer(0, Field("A030", "P142") + Field("A001", "12") + Field("A031", "3") +
                         Field("E181", "45") + Field("E188", "6789") + Field("A164", "00") +
                         Field("A164", "01") + Field("A054", "VISA") + Field("A052", "5") +
                         Field("A149", "+") + Field("A053", "0000012345") + Field("A149", "+") +
                         Field("A103", "00000100"));
  }
};

TEST_F(SvdiPeriodClose, AClosedPeriodAddsItsContractsToTheDaysFinancialClose) {
  // Replaces the driver made by the fixture's constructor, which has no payment method and would
  // record nothing.
  Start({{"PAYMENT_METHOD", 3}, {"CASHIER", 2}});
  ClosePeriod(1, OneContract());
  // The second close brings the same contract on the same day. It must add a row with the next
  // nseq, not overwrite the first.
  ClosePeriod(2, OneContract());
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 0, ""}, Reply{2, 1, 1, 0, ""}));
  const std::vector<FinancialCloseRow> rows = fechofin.Rows();
  ASSERT_THAT(rows, SizeIs(2));
  for (int index = 0; index < 2; ++index) {
    EXPECT_EQ(rows[index].dia, GetLogicDate());
    EXPECT_EQ(rows[index].codigo, 40030);
    EXPECT_EQ(rows[index].nseq, index + 1);
    EXPECT_EQ(rows[index].taxa, 0);
    // The amount comes from A053 and the second value from A103, both turned from cents: 12345 is
    // 123.45 and 100 is 1.00.
    EXPECT_DOUBLE_EQ(rows[index].valor, 123.45);
    EXPECT_DOUBLE_EQ(rows[index].valor2, 1.00);
    // The zero-padded parts can be seen in order: 02 for the cashier, 12 from A001, 45 from E181,
    // and at the end 67, the first two digits of E188's 6789.
    EXPECT_EQ(rows[index].ndoc, "020000001200300000450067");
  }
}

// The close itself is still answered as done; a missing payment method affects just the record in
// the financial close.
TEST_F(SvdiPeriodClose, WithoutAPaymentMethodNothingIsRecorded) {
  ClosePeriod(1, OneContract());
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 0, ""}));
  EXPECT_THAT(fechofin.Rows(), IsEmpty());
}

// Fixture with two printers set up, so that receipts can be read back from the spool.
class SvdiReceipts : public SvdiServer {
 protected:
  SvdiReceipts() {
    ConfigureTwoPrinters(site);
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kSystemPrinter));
  }
};

TEST_F(SvdiReceipts, EachReceiptOfTheAnswerPrintsAsAJobAndAPurchaseAsManyCopiesAsSet) {
  Start({{"NUMBER_OF_COPIES", 2}});
  // ESC t 3 separates the two receipts. The literal is split after it because a hex escape takes
  // every hex digit that follows: joined to COMERCIANTE, the C would become part of the number.
  const std::string receipts =
      "CLIENTE\nCARTAO 4111 1111 1111 1234\n\x1bt\x03"
      "COMERCIANTE\n";
  PurchaseSent(1, 2.00);
  TerminalSends(Answer(0, Field("A030", "P151"), receipts));
  PollFor(20);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 2.00, "Successful payment"}));
  const auto jobs = SpooledJobs(site, kSystemPrinter);
  // Two receipts times two copies. The copies of one receipt come together, so jobs 0 and 1 are
  // the client's and 2 and 3 the merchant's.
  ASSERT_THAT(jobs, SizeIs(4));
  EXPECT_TRUE(JobHas(jobs[0], "CLIENTE"));
  EXPECT_EQ(jobs[0], jobs[1]);
  EXPECT_TRUE(JobHas(jobs[2], "COMERCIANTE"));
  EXPECT_FALSE(JobHas(jobs[2], "CLIENTE"));
  // Masking leaves the last four digits readable, so both the kept part and the missing full
  // number are checked.
  EXPECT_TRUE(JobHas(jobs[0], "1234"));
  EXPECT_FALSE(JobHas(jobs[0], "4111 1111 1111 1234")) << "the card number is masked";

  // A period close prints once; an answer without receipt text prints nothing.
  ClearLog();
  Submit(Request(2, 0, epay::kOpenPeriod));
  PollFor(20);
  TerminalSends(Answer(0, Field("A030", "P001"), "ABERTURA\n"));
  PollFor(20);
  PurchaseSent(3, 1.00);
  TerminalSends(Answer(0, Field("A030", "P151")));
  PollFor(20);
  // The four earlier jobs plus one for the period open. The copies setting would have made it six
  // if it applied to other operations than purchases.
  EXPECT_THAT(SpooledJobs(site, kSystemPrinter), SizeIs(5));
}

TEST_F(SvdiServer, APinpadRequestIsSentAndItsAnswerComesBackAsACardReadNeverLogged) {
  // Held by reference, so the lines logged by the requests below show up in it.
  std::vector<std::string>& logged = DetailedDeviceLog();
  logged.clear();
  struct Case {
    std::string request;
    std::string sent;
    std::uint32_t code;
    std::string answer;
    std::string read;
  };
  // The id comes back in front of each result, so the caller can match it to its request. Return
  // code 11 gives a fixed word here, where a purchase would get a sentence.
  const std::vector<Case> cases = {
      {"<pinpad><id>7</id><operation_code>4</operation_code><message_code>2</message_code>"
       "<client_name>Ana</client_name><last_attempt>1</last_attempt></pinpad>",
       "42            Ana10000", 0, "", "7:PINPAD_OK"},
      {"<pinpad><id>8</id><operation_code>1</operation_code><client_name>Rui</client_name></"
       "pinpad>",
       "1             Rui00000", 0, "xx918273yy", "8:" + std::string("OTE4Mjcz")},
      {"<pinpad><id>9</id><operation_code>2</operation_code></pinpad>", "2                00000",
       11, "", "9:PINPAD_DIFERENT_PIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    ClearCardRead();
    // The byte ff in front marks the rest of the message as a pinpad request, where 1 and 2 are
    // the period operations.
    ASSERT_EQ(terminal->Message(AsBytes("\xff" + c.request)), 0);
    PollFor(20);
    EXPECT_EQ(Sent(), Block('i', '0', "00000000", c.sent));
    TerminalSends(Answer(c.code, {}, c.answer));
    PollFor(20);
    EXPECT_EQ(CardReadText(), c.read);
    EXPECT_EQ(terminal->current_operation(), 0);
  }
  // Runs over each logged line, so the digits must not appear in the received data nor in the
  // result passed on. The length 10 checked below is that of xx918273yy.
  for (const std::string& line : logged) EXPECT_THAT(line, Not(HasSubstr("918273"))) << line;
  EXPECT_THAT(logged, Contains(HasSubstr("<-- [10]"))) << "its length only";

  // Busy and not ready are answered at once.
  ASSERT_EQ(terminal->Message(
                AsBytes("\xff<pinpad><id>3</id><operation_code>1</operation_code></pinpad>")),
            0);
  // The request before this one has not been answered, so this one is refused. The caller learns
  // it twice, from the return value and from a card read.
  EXPECT_EQ(terminal->Message(
                AsBytes("\xff<pinpad><id>4</id><operation_code>1</operation_code></pinpad>")),
            2);
  EXPECT_EQ(CardReadText(), "4:PINPAD_BUSY");
  // Connects a new driver, which does not carry over the request still open on the old one.
  Start();
  terminal->state = device_state::kLineError;
  PollFor(10);
  EXPECT_EQ(terminal->Message(AsBytes("\xff<pinpad><id>5</id></pinpad>")), 1);
  EXPECT_EQ(CardReadText(), "5:PINPAD_NOT_READY");
}

TEST(SvdiPinpadRequests, OnlyTheKnownOperationsBuildARequest) {
  SvdiPinpadRequest request{
      .id = 1, .last_attempt = 1, .operation_code = 4, .message_code = 2, .client_name = "Ana"};
  // The operation and message code come first, then the name pushed to the right with spaces, the
  // last attempt digit and zeros.
  EXPECT_EQ(SvdiBuildPinpadRequest(request), "42            Ana10000");
  // An unknown operation gives no block at all, so the caller has to check the result before
  // sending.
  request.operation_code = 5;
  EXPECT_EQ(SvdiBuildPinpadRequest(request), std::nullopt);
  request = SvdiReadPinpadRequest(
      "<pinpad><id>2</id><operation_code>3</operation_code>"
      "<client_name>A name of twenty chars</client_name></pinpad>");
  // The name is cut to 17 characters while reading, and the space after twenty is the last of
  // them. Uncut, it would push the block's data past its 22 characters.
  EXPECT_EQ(request.client_name, "A name of twenty ");
  EXPECT_EQ(SvdiBuildPinpadRequest(request), "3A name of twenty 0000");
}

// The menu runs the server's operations; their outcome is shown, never replied.
class SvdiMenu : public SvdiServer {};

TEST_F(SvdiMenu, APlainOperationWaitsInTheMessageWindowAndShowsTheServersRefusal) {
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  EXPECT_EQ(cashier.Title(), "Ingelink");
  cashier.Press("Maintenance").Press("Communication Test");
  EXPECT_TRUE(cashier.Shows("Processing electronic operation"));
  // Do runs these polls while the message window is open. The window waits for the operation to
  // end, so the answer has to arrive from inside it.
  cashier.Do([&] {
    PollFor(20);
    EXPECT_EQ(Sent(), Block('C', '0'));
    TerminalSends(Answer(16));
    PollFor(20);
  });
  EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
  EXPECT_THAT(Queued(), ElementsAre("The transaction was rejected by host"));
  EXPECT_THAT(replies, IsEmpty());
}

TEST_F(SvdiMenu, ServicePaymentAndRefundSendTheirData) {
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  cashier.Press("Client").Press("Service Payment");
  // Ok stays disabled until the data has been entered, so an empty payment cannot be sent.
  EXPECT_FALSE(cashier.Find("Ok")->enabled());
  cashier.Press("Amount").Type("5").PressKey(key::kEnter);
  cashier.Press("Receiving Entity").Type("12345").PressKey(key::kEnter);
  cashier.Press("Reference").Type("678").PressKey(key::kEnter);
  cashier.Press("Ok");
  EXPECT_TRUE(cashier.Shows("Service Payment..."));
  cashier.Do([&] {
    PollFor(20);
    // The entity takes five digits and the reference nine, so 678 becomes 000000678, and eight
    // zeros fill up the data.
    EXPECT_EQ(Sent(), Block('Q', '0', "00000500", "1234500000067800000000"));
    // A service payment ends with P155, where a purchase ends with P151.
    TerminalSends(Paid("P155"));
    PollFor(20);
  });
  EXPECT_TRUE(cashier.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Successful payment"));

  Operator refund([&] { terminal->ShowOperatorMenu(); });
  refund.Press("Client").Press("Refund");
  refund.Press("Amount").Type("5").PressKey(key::kEnter);
  refund.Press("Pinpad's Id").Type("4321").PressKey(key::kEnter);
  refund.Press("Date").Type("31122026").PressKey(key::kEnter);
  refund.Press("Time").Type("213005").PressKey(key::kEnter);
  refund.Press("Ok");
  refund.Do([&] {
    PollFor(20);
    // The pinpad's id is padded to eight digits. The date is typed day first but sent year first,
    // 31122026 as 20261231, so that it runs on into the time 213005.
    EXPECT_EQ(Sent(), Block('D', '0', "00000500", "0000432120261231213005"));
    TerminalSends(Answer(12));
    PollFor(20);
  });
  EXPECT_TRUE(refund.Finished());
  EXPECT_THAT(Queued(), ElementsAre("The transaction did not complete"));
}

TEST_F(SvdiMenu, TheMaintenanceQuestionIsSentEitherWayAndPurchaseStartsNothing) {
  for (const bool activate : {true, false}) {
    Operator cashier([&] { terminal->ShowOperatorMenu(); });
    cashier.Press("Maintenance").Press("Activate Maintenance");
    EXPECT_TRUE(cashier.Shows("Activate Maintenance Menu?"));
    cashier.Press(activate ? "OK" : "Cancel");
    EXPECT_TRUE(cashier.Finished());
    PollFor(20);
    // Cancel does not abandon the operation: it sends the same request with flag 0, so the server
    // hears of both answers.
    EXPECT_EQ(Sent(), Block('z', activate ? '1' : '0'));
    // Ends the operation, since the next round and the menus further down would otherwise find the
    // server busy.
    TerminalSends(Answer(0, Field("A030", "P000")));
    PollFor(20);
  }
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  cashier.Press("Client").Press("Purchase");
  EXPECT_TRUE(cashier.Finished());
  PollFor(20);
  EXPECT_EQ(Sent(), "");

  Operator local([&] { terminal->ShowOperatorMenu(); });
  local.Press("Maintenance").Press("Print Local Data");
  ASSERT_EQ(local.Title(), "Print local data") << local.Sees();
  local.Choose("Payment systems keys").Press("Ok");
  EXPECT_TRUE(local.Finished());
  PollFor(20);
  // The choice made in the window goes out as the first digit of the data.
  EXPECT_EQ(Sent(), Block('L', '0', "00000000", "2000000000000000000000"));
}

TEST_F(SvdiMenu, TheMenuStartsNothingWhileTheServerIsNotReadyOrBusy) {
  terminal->state = device_state::kLineError;
  PollFor(10);
  Operator closed([&] { terminal->ShowOperatorMenu(); });
  closed.PressKey(key::kEscape);
  EXPECT_TRUE(closed.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Server not ready. Try again later"));

  terminal->state = device_state::kReady;
  PollFor(10);
  PurchaseSent(1, 2.00);
  Operator busy([&] { terminal->ShowOperatorMenu(); });
  busy.Press("Open Period");
  EXPECT_TRUE(busy.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Server busy. Try again later"));
  // The refused menu entry must leave the purchase that was already running untouched.
  EXPECT_TRUE(terminal->operation_running());
}

// Random bytes and blocks at the driver: it never answers a purchase twice, nor leaves one open.
TEST_F(SvdiServer, RandomFramesNeverGiveASecondReplyNorLeaveAPurchaseOpen) {
  // A fixed seed makes a failing round repeatable. The numbers are taken with a plain remainder
  // because the results of the standard distributions differ between libraries.
  std::mt19937 random(155);
  // None of these blocks has a code that opens a window elsewhere in these tests, such as 20, 77,
  // 98 or 99, since the steps below poll with no operator to press a button.
  const std::vector<std::string> answers = {
      Paid(),
      Paid("P251"),
      Answer(0, Field("A030", "P142") + Field("A164", "99") + Field("A054", "X")),
      Answer(0, Field("A030", "P108") + Field("A346", "9999999") + Field("A135", "r")),
      Answer(16),
      Answer(1),
      Answer(0, Field("A030", "P000")),
      Answer(0, std::string(3000, '\xff')),
      Answer(4000),
      ClaimingMore(),
  };
  int paid = 0;
  int unpaid = 0;
  for (int round = 0; round < 150; ++round) {
    replies.clear();
    Submit(round, 1.00);
    // Stops as soon as the purchase has ended, so a round usually sends no more than it needs to
    // be answered.
    for (int step = 0; step < 20 && terminal->operation_running(); ++step) {
      std::string bytes;
      switch (random() % 4) {
        case 0: bytes = answers[random() % answers.size()]; break;
        case 1:
          for (int n = random() % 3000; n > 0; --n) bytes += static_cast<char>(random() % 256);
          break;
        // Cuts a valid block at a random length, so its rest may be made up by whatever the next
        // step sends.
        case 2: bytes = answers[random() % answers.size()].substr(0, random() % 5128); break;
        case 3: clock.AdvanceMs(random() % 10000); break;
      }
      TerminalSends(bytes);
      PollFor(10);
    }
    if (terminal->operation_running()) {
      // Unanswered: the time-out asks, and the operator says no.
      clock.AdvanceMs(kTimeOutSeconds * 1000);
      Operator cashier([&] { PollFor(10); });
      if (cashier.Shows("Do you want to close table?")) cashier.Press("No");
      EXPECT_TRUE(cashier.Finished());
    }
    // Exactly one reply per round covers both failures: none would leave the payment window
    // waiting, and two would settle a purchase twice.
    ASSERT_THAT(replies, SizeIs(1)) << "round " << round;
    EXPECT_EQ(replies[0].id, round);
    (replies[0].reply == 1 ? paid : unpaid) += 1;
    EXPECT_FALSE(terminal->operation_running());
    // What is left of a block goes with the server's next answer while idle.
    PollFor(20);
    Sent();
    DiscardQueuedMessages();
  }
  // Without these two checks a driver that refused every purchase, or paid every one, would pass
  // the loop.
  EXPECT_GT(paid, 0);
  EXPECT_GT(unpaid, 0);
}

class SvdiSettingsWindow : public DeviceSite {};

TEST_F(SvdiSettingsWindow, ANewServerHasTheDefaultsAndItsWindowStoresEveryKey) {
  // Gives the window a cashier on record, so the disabled field checked below cannot be explained
  // by an empty list.
  EXPECT_TRUE(gtrlcaix.Insert({.codigo = 2, .dscr = "Bar"}));
  DriverInfo info = NewDeviceRecord(kSvdiType, kSvdiType, 1);
  EXPECT_EQ(info.GetText("NAME"), "Ingenico");
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, int>>{{"TIME_OUT", 240},
                                                {"PAYMENT_METHOD", 999999},
                                                {"CASHIER", 999999},
                                                {"PRIVATE_LABEL", 70},
                                                {"NUMBER_OF_COPIES", 1},
                                                {"AUTO_CLOSE", 0}}) {
    EXPECT_EQ(info.GetInt(key), value) << key;
  }
  Operator technician([&] { ConfigureDeviceSettings(kSvdiType, info); });
  EXPECT_EQ(technician.Title(), "Ingenlink");
  EXPECT_FALSE(technician.Find("Cashier")->enabled()) << "no payment method";
  technician.Press("Number of copies").Type("2").PressKey(key::kEnter);
  technician.Press("Close TPA period on fiscal close");
  technician.Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_EQ(info.GetInt("NUMBER_OF_COPIES"), 2);
  EXPECT_EQ(info.GetInt("AUTO_CLOSE"), 1);
  // The cashier could not be edited, and storing the other keys must leave its value as it was.
  EXPECT_EQ(info.GetInt("CASHIER"), 999999);

  Operator other([&] { ConfigureDeviceSettings(kSvdiType, info); });
  other.Press("Timeout (seconds)").Type("9").PressKey(key::kEnter).Press("Cancel");
  EXPECT_TRUE(other.Finished());
  // The 9 was typed and entered but the window was cancelled, so nothing may reach the record
  // before OK.
  EXPECT_EQ(info.GetInt("TIME_OUT"), 240);
}

}  // namespace
