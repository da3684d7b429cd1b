/*
 * Drives the SIBS terminal driver Device0b030001 over a simulated line and checks the frames it
 * sends, the replies its requester hears, the receipts it spools and the close totals it records.
 * A typical test submits a request, polls, feeds in a status answer and then the operation's
 * answer, and compares what went out and what came back. The fixtures share one connected driver
 * that Start replaces, with logs of sent messages and replies that build up between checks.
 * Dialogs are worked through an Operator, because the call that opens one does not return until it
 * is answered.
 */
#include "payterm/ingenico_sibs/ingenico.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>
#include <regex>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "payterm/link/dle_frame.h"
#include "payterm/link/stx_frame.h"
#include "payterm/sibs/sibs_receipts.h"
#include "payterm/sibs_terminal_on_a_pipe.h"
#include "shop/business_day.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::SizeIs;

using Reply = EpayReplySeen;

using namespace sibs_terminal;

// The printer number that IngenicoReceipts configures as IMPSIS and later reads jobs back from;
// the two uses must agree or no job is found.
constexpr int kSystemPrinter = 2;

// Builds a period answer as the common head followed by a card field of 20 characters and an
// account field of 15. Both are padded to full width because the receipt code reads the reply by
// position. The card's last four digits, 2222, are what a masked receipt line shows.
std::string PeriodReply(std::string_view code, std::string_view result = "000", char receipt = '1',
                        std::string_view display = "") {
  return Common(code, result, receipt, display) + Padded("5555444433332222", 20) +
         Padded("ACCOUNT 12", 15);
}

// A close-period reply with its records: operations of 1.00 each, and contracts as given.
struct ContractRecord {
  std::string identification;
  int count = 0;
  int total_cents = 0;
  int discount_cents = 0;
};
std::string CloseReply(int operations, const std::vector<ContractRecord>& contracts,
                       char receipt = '4', std::string_view result = "000") {
  // The two counts come first, two digits each, so 15 operations and 2 contracts give "1502". A
  // reader finds the contracts from the announced number of operations, so the counts must match
  // the records that follow.
  std::string reply = PeriodReply("P042", result, receipt) +
                      Format("%02d%02d", operations, static_cast<int>(contracts.size()));
  // An operation record is 23 characters: a name of 10, a count of 3 and cents in 10 digits. The
  // twelfth reads OPERAT0012, 001, 0000000100.
  for (int n = 0; n < operations; ++n) reply += Format("OPERAT%04d%03d%010d", n + 1, 1, 100);
  for (const ContractRecord& c : contracts) {
    // A contract record is 33 characters, with each sign ahead of its amount: 12345 cents become
    // +0000012345 and a discount of 100 becomes +00000100. An identification longer than 10
    // characters would shift everything after it.
    reply +=
        Format("%-10s%03d+%010d+%08d", c.identification, c.count, c.total_cents, c.discount_cents);
  }
  return reply + "+0000012345" + Padded("FIM DO PERIODO", 15) + "     ";
}

// The printed lines of a job, trimmed.
std::vector<std::string> Lines(const PrintJob& job) {
  std::vector<std::string> lines;
  for (const std::string& line : job.RenderTextLines()) lines.push_back(StrTrim(line));
  return lines;
}

// Base fixture: every test begins with a driver connected under default test settings, and may
// call Start again for other settings or a fresh state.
class IngenicoTerminal : public SibsTerminalOnAPipe<Device0b030001> {
 protected:
  // The answer timeout given to the driver, in seconds. Tests poll to just before or just past it,
  // so they follow if it changes.
  static constexpr int kTimeOutSeconds = 30;

  IngenicoTerminal() {
    static_cast<void>(DetailedDeviceLog());
    Start();
  }

  // Connects a new driver in place of the current one, which also forgets a known status, so the
  // next operation asks for it again. The keys are applied after TIME_OUT and may therefore
  // override it, as the random-frame test does with 600.
  void Start(const std::vector<std::pair<std::string, int>>& keys = {}) {
    DriverInfo settings("0B030001");
    settings.SetInt("TIME_OUT", kTimeOutSeconds);
    for (const auto& [key, value] : keys) settings.SetInt(key, value);
    auto driver = std::make_shared<Device0b030001>();
    driver->settings = settings;
    driver->dev_id = kIngenicoType;
    Connect(driver);
    PollFor(10);  // The protocol machine leaves its start.
    // Drops messages queued while starting, so that a later look at the queue shows what the test
    // itself caused.
    DiscardQueuedMessages();
  }
};

// A purchase of 12.34 as sent: the message code, the receipt option (001 here, 003 or 004 under
// other PRINT_RECEIPT settings), three digits that the tests leave open, a fixed part, and the
// amount as eight digits of cents, 00001234.
const std::string kPurchaseOf1234 = "P051001[0-9]{3}02978200001234";

TEST_F(IngenicoTerminal, TheFirstPaymentAsksTheStatusAndTheNextGoesStraightOut) {
  Submit(1, 12.34);
  PollFor(10);
  // The raw bytes are compared here, so framing is covered as well as content. The check byte is
  // the XOR of the body and the ETX, without the STX: for M00002G8 it comes to 0x03, so this frame
  // happens to end in two 0x03 bytes.
  EXPECT_EQ(Heard(),
            "\x02M00002G8\x03" + std::string(1, static_cast<char>(0x03 ^ 'M' ^ '0' ^ '0' ^ '0' ^
                                                                  '0' ^ '2' ^ 'G' ^ '8')));
  Exchange(StatusReply());
  // The status answer is acknowledged before the purchase goes out, and no further poll by the
  // test is needed to release it.
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex(kPurchaseOf1234)));
  EXPECT_TRUE(terminal->status_known());

  Acknowledge();
  PollFor(1000);
  EXPECT_THAT(replies, IsEmpty()) << "an acknowledged request is not yet a payment";
  Answer(PurchaseReply());
  EXPECT_THAT(SentMessages(), ElementsAre(kAck));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Successful payment"}));
  EXPECT_EQ(reply_headers[0], "gsfo>epay");
  EXPECT_FALSE(terminal->operation_running());

  // The status learned for the first payment still holds after an accepted one, so the second
  // begins with its purchase frame and no status request.
  Submit(2, 12.34);
  PollFor(10);
  EXPECT_THAT(SentMessages(), ElementsAre(MatchesRegex(kPurchaseOf1234)));
}

// Whatever the terminal does, the requester hears exactly once, and only an acceptance pays. A
// failed purchase still carries the amount asked for; the next asks the status again.
TEST_F(IngenicoTerminal, EveryWayAPurchaseEndsGivesExactlyOneReply) {
  // One ending of a purchase: what the terminal does once the purchase has been sent, and the
  // single reply that must result.
  struct Case {
    std::string name;
    std::function<void()> terminal;
    Reply reply;
  };
  // In these replies the third value is 1 for an acceptance and 0 for a failure, and the fourth is
  // the amount. The bare code 008 is the case whose reply reports 0 instead of 25.
  const std::vector<Case> cases = {
      {"accepts", [this] { Exchange(PurchaseReply()); }, {1, 1, 1, 25, "Successful payment"}},
      {"accepts asking for a signature",
       [this] { Exchange(PurchaseReply("000", '1', "P051", "VERIF ASSINATURA")); },
       {1, 1, 1, 25, "Successful payment. Verify signaturea"}},
      {"is busy", [this] { Exchange(PurchaseReply("005")); }, {1, 1, 0, 25, "Terminal busy"}},
      {"is refused by the host",
       [this] { Exchange(PurchaseReply("099")); },
       {1, 1, 0, 25, "Refused by host"}},
      {"answers a bare result code", [this] { Exchange("008"); }, {1, 1, 0, 0, "Pinpad error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    // A fresh driver for each case, since an accepted purchase would leave the status known and
    // the next case would then skip the status exchange it relies on.
    Start();
    Submit(1, 25.00);
    PollFor(10);
    StatusReady();
    SentMessages();
    c.terminal();
    // Polling on for a second gives a surplus reply the time to appear, so the check for exactly
    // one element means something.
    PollFor(1000);
    EXPECT_THAT(replies, ElementsAre(c.reply));
    EXPECT_FALSE(terminal->operation_running());
    // An acceptance keeps the status and a failure discards it, which decides what the next
    // payment sends first: the purchase of 1.00 as 00000100, or a status request.
    EXPECT_EQ(terminal->status_known(), c.reply.reply == 1);
    // The till is usable again.
    SentMessages();
    Submit(2, 1.00);
    PollFor(10);
    EXPECT_THAT(SentMessages(), ElementsAre(c.reply.reply == 1 ? MatchesRegex("P051.*00000100")
                                                               : MatchesRegex(kStatusRequest)));
    // Withdraws the second payment, which has had no answer, by requester and request number. A
    // result of 0 means it was found and dropped.
    ASSERT_EQ(terminal->CancelEpayRequest("epay", 2), 0);
  }
}

// When the status answer carries an error, the purchase is never sent: the answer is acknowledged,
// nothing follows, and the reply reports an amount of 0.
TEST_F(IngenicoTerminal, AStatusThatIsNotReadyFailsThePurchaseWithItsResult) {
  Submit(1, 3.00);
  PollFor(10);
  SentMessages();
  Exchange(StatusReply("009"));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "Card error"}));
  EXPECT_THAT(SentMessages(), ElementsAre(kAck));
}

// Covers the two ways a request can fail before it is acknowledged. Both end after three attempts,
// but with different reasons, since a NAK proves that something is listening.
TEST_F(IngenicoTerminal, ATerminalThatNeverAcknowledgesIsNotRespondingAndOneThatRefusesIsClosed) {
  struct Case {
    std::string name;
    std::string answer;  // To each of the three attempts.
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{{"silent", "", "Terminal is not responding"},
                                         {"NAK", "\x15", "Terminal Period Close"}}) {
    SCOPED_TRACE(c.name);
    replies.clear();
    Start();
    Submit(3, 5.00);
    PollFor(10);
    // In the silent case the three waits of 4.1 s add up to 12.3 s, well inside the 30 s answer
    // timeout, so the failure comes from the attempts running out and not from that timeout.
    for (int attempt = 0; attempt < 3; ++attempt) {
      EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest)) << attempt;
      TerminalSends(c.answer);
      // A NAK has the request sent again at once; silence after 4 s.
      PollFor(c.answer.empty() ? 4100 : 20);
    }
    EXPECT_THAT(SentMessages(), IsEmpty()) << "no fourth attempt";
    EXPECT_THAT(replies, ElementsAre(Reply{3, 1, 0, 0, c.reason}));
    EXPECT_FALSE(terminal->operation_running());
  }
}

// An ACK after the 4 s has the frame sent again first; the late ACK then acknowledges the copy.
TEST_F(IngenicoTerminal, ALateAcknowledgementAnswersTheFrameSentAgain) {
  Submit(1, 2.00);
  // Just past one 4 s wait, so there is exactly one repeat when the acknowledgement arrives.
  // Waiting past 8 s would bring a third copy.
  PollFor(4100);
  EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest, kStatusRequest));
  Exchange(StatusReply());
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P051.*00000200")));
}

TEST_F(IngenicoTerminal, FramesOutOfTurnOrSpoiltAreRefusedAndStrangersIgnored) {
  // Nothing awaited: refused.
  Answer(StatusReply());
  EXPECT_THAT(SentMessages(), ElementsAre(kNak));

  Submit(1, 4.00);
  PollFor(10);
  SentMessages();
  // With the request acknowledged the driver is waiting for an answer, so the refusals that follow
  // are due to the frames themselves and not to their coming out of turn.
  Acknowledge();
  // A wrong check byte.
  std::string spoilt = Frame(StatusReply());
  // Flips one bit of the last byte, which is the check byte, and leaves the body readable.
  spoilt.back() ^= 0x01;
  TerminalSends(spoilt);
  PollFor(10);
  // The first ETX ends a frame: the byte after it is its check byte, here a wrong one.
  TerminalSends("\x02M000\x03Z\x03");
  PollFor(10);
  // Not a message of this terminal, and a notice: neither is an answer.
  Answer("HELLO");
  Answer("M001");
  // The first NAK is for the flipped check byte. The second is for Z, which is 0x5A where M000 and
  // its ETX give 0x7E; the stray 0x03 after it draws no answer. HELLO and M001 together bring a
  // single ACK.
  EXPECT_THAT(SentMessages(), ElementsAre(kNak, kNak, kAck));
  EXPECT_THAT(replies, IsEmpty());
  // The bad frames have not used up the wait: a proper status answer still releases the purchase
  // of 4.00.
  Answer(StatusReply());
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P051.*00000400")));
}

// Both answers to the question give one reply with the amount, and the cashier's choice becomes
// its accepted value: Yes gives 1, No gives 0.
TEST_F(IngenicoTerminal, APaymentWithoutReplyAsksWhetherToCloseTheTableOnce) {
  for (const bool close : {true, false}) {
    replies.clear();
    Start();
    Submit(4, 8.00);
    PollFor(10);
    StatusReady();
    Acknowledge();
    // Stops 100 ms short of the timeout, so the 200 ms added next step over it.
    PollFor(kTimeOutSeconds * 1000 - 100);
    EXPECT_THAT(replies, IsEmpty());
    // Moves the clock without polling. The poll that notices the timeout opens the question, so it
    // has to run inside the Operator, which can then press a button.
    clock.AdvanceMs(200);
    Operator cashier([&] { terminal->Poll(); });
    EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
    // Polls while the question is still open: it must neither be decided by itself nor produce a
    // reply early.
    cashier.Do([&] { PollFor(100); });
    EXPECT_THAT(replies, IsEmpty());
    cashier.Press(close ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    EXPECT_THAT(replies, ElementsAre(Reply{4, 1, close, 8.0, "Communication Timeout"}))
        << "every purchase reply carries the amount asked for";
    EXPECT_FALSE(terminal->operation_running());
  }
}

// Only a purchase asks about the table: a period or refund that times out has failed.
TEST_F(IngenicoTerminal, APeriodOperationWithoutReplyFailsWithoutAskingAboutTheTable) {
  Submit(PeriodRequest(5, epay::kClosePeriod));
  PollFor(10);
  StatusReady();
  // MatchesRegex needs the whole message to match, so this also proves that a close carries no
  // amount after 029782.
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P042001[0-9]{3}029782")));
  Acknowledge();
  PollFor(kTimeOutSeconds * 1000 + 100);
  EXPECT_THAT(replies, ElementsAre(Reply{5, 1, 0, 0, "Communication Timeout"}));
  EXPECT_FALSE(terminal->operation_running());
}

// A running operation blocks new ones whichever way they come, and a cancel by its requester frees
// the terminal at once.
TEST_F(IngenicoTerminal, ARequestWhileAnOperationRunsIsRefusedAndACancelAbandonsIt) {
  Submit(5, 9.00);
  PollFor(10);
  StatusReady();
  Submit(6, 3.00);
  // The refusal answers request 6 under its own number; request 5 goes on undisturbed.
  EXPECT_THAT(replies, ElementsAre(Reply{6, 1, 0, 0, "Terminal busy. Try again later"}));
  // A device message is turned away with kBusy as a return value and adds nothing to the replies.
  EXPECT_EQ(terminal->Message(AsBytes("\x01")), Device0b030001::kBusy);
  EXPECT_TRUE(terminal->operation_running());

  EXPECT_EQ(terminal->CancelEpayRequest("epay", 5), 0);
  EXPECT_FALSE(terminal->operation_running());
  EXPECT_FALSE(terminal->status_known()) << "a cancel has the status asked again";
  SentMessages();
  // The terminal may still finish the abandoned purchase. Its late acceptance is refused with a
  // NAK, and the one reply on record remains the refusal of request 6, so the cancelled request 5
  // is never reported as paid.
  Acknowledge();
  Answer(PurchaseReply());
  EXPECT_THAT(SentMessages(), ElementsAre(kNak));
  EXPECT_THAT(replies, SizeIs(1));
}

TEST_F(IngenicoTerminal, TheStatusDecidesWhetherAPeriodIsOpenedOrClosed) {
  // With this setting on, successful period operations carry a text, which lets the test tell an
  // operation that was really run from one that was already done.
  Start({{"SHOW_CLOSE_OPEN_ACK", 1}});
  // Closed already: the close ends at once.
  Submit(PeriodRequest(1, epay::kClosePeriod));
  PollFor(10);
  EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest));
  // Result 004 means the period is not open. For a close that is success with nothing to do, while
  // for the opening below it is the signal to go ahead.
  Exchange(StatusReply("004"));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 0, "Period is already closed"}));
  EXPECT_THAT(SentMessages(), ElementsAre(kAck));

  // Not open: the opening goes out, and the terminal prints its receipt.
  Submit(PeriodRequest(2, epay::kOpenPeriod));
  PollFor(10);
  EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest));
  Exchange(StatusReply("004"));
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P001001[0-9]{3}029782")));
  // The terminal's display text, here with a UTF-8 encoded letter, is turned into the program's
  // own wording for the reply.
  Exchange(PeriodReply("P001", "000", '1', "EM SERVI\xC3\x87O"));
  EXPECT_THAT(replies.back(), (Reply{2, 1, 1, 0, "In service"}));

  // Open already: nothing more is sent. An opening always asks the status first.
  SentMessages();
  Submit(PeriodRequest(3, epay::kOpenPeriod));
  PollFor(10);
  EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest));
  Exchange(StatusReply());
  EXPECT_THAT(replies.back(), (Reply{3, 1, 1, 0, "Period is already opened"}));
  EXPECT_THAT(SentMessages(), ElementsAre(kAck));

  // Any other status fails the request with its text.
  Submit(PeriodRequest(4, epay::kOpenPeriod));
  PollFor(10);
  Exchange(StatusReply("010"));
  EXPECT_THAT(replies.back(), (Reply{4, 1, 0, 0, "Generic error"}));
  EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest, kAck));
}

// With SHOW_CLOSE_OPEN_ACK unset a success comes back with an empty text even though the terminal
// displayed one. A failure keeps its text, since the requester needs the reason.
TEST_F(IngenicoTerminal, WithoutAcknowledgementsThePeriodOutcomesCarryNoText) {
  Submit(PeriodRequest(1, epay::kClosePeriod));
  PollFor(10);
  StatusReady();
  Exchange(PeriodReply("P042", "000", '1', "000 PERIODO FECHADO"));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 0, ""}));
  Submit(PeriodRequest(2, epay::kClosePeriod));
  PollFor(10);
  // No status exchange this time: the first close succeeded and left the status known, so the
  // second is sent directly.
  Exchange(PeriodReply("P042", "006", '1'));
  EXPECT_THAT(replies.back(), (Reply{2, 1, 0, 0, "Cancelled by the operator, client or POS"}));
}

// The day close message is accepted with 0 in both set-ups. Whether anything is sent depends on
// PAYMENT_METHOD being set.
TEST_F(IngenicoTerminal, TheDayCloseClosesThePeriodOnlyWhereContractTotalsAreRecorded) {
  ByteWriter day_close;
  day_close.I32(5).I32(9000);
  EXPECT_EQ(terminal->Message(day_close.bytes()), 0);
  PollFor(100);
  EXPECT_THAT(SentMessages(), IsEmpty());
  EXPECT_EQ(terminal->protocol(), Device0b030001::Protocol::kIdle);

  // PRINT_RECEIPT is not given here, yet the close goes out with 003 where the other closes in
  // these tests have 001.
  Start({{"PAYMENT_METHOD", 3}});
  EXPECT_EQ(terminal->Message(day_close.bytes()), 0);
  PollFor(10);
  StatusReady();
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P042003[0-9]{3}029782")))
      << "the terminal's receipt option becomes 3, so that the totals come to be recorded";
}

// Adds two configured printers, so that receipts can be read back as spooled jobs. The base
// constructor has already connected a driver by then; tests that expect printing call Start again
// with their PRINT_RECEIPT value.
class IngenicoReceipts : public IngenicoTerminal {
 protected:
  IngenicoReceipts() {
    ConfigureTwoPrinters(site);
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kSystemPrinter));
  }

  std::vector<std::vector<std::string>> Printed() const {
    return SpooledJobs(site, kSystemPrinter);
  }
};

TEST_F(IngenicoReceipts, AnAcceptedPurchasePrintsTwoCopiesWithTheCardMasked) {
  // The value 4 travels to the terminal as option 004, and the terminal's answer names receipt
  // type 4 in turn; the receipt is then printed here.
  Start({{"PRINT_RECEIPT", 4}});
  Submit(1, 12.34);
  PollFor(10);
  StatusReady();
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P051004[0-9]{3}02978200001234")));
  Exchange(PurchaseReply("000", '4'));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Successful payment"}));
  const auto jobs = Printed();
  ASSERT_THAT(jobs, SizeIs(2));
  // The two copies must not differ in any line, so checking the first one is enough for the
  // contents below.
  EXPECT_EQ(jobs[0], jobs[1]);
  EXPECT_TRUE(JobHas(jobs[0], "PURCHASE"));
  EXPECT_THAT(jobs[0], Contains(MatchesRegex("Card: +\\*{12}1234")));
  EXPECT_THAT(jobs[0], Contains(MatchesRegex("EUR: +12,34")));
  EXPECT_TRUE(JobHas(jobs[0], "Signature:"));
  EXPECT_TRUE(JobHas(jobs[0], "Merchant Fiscal Number:        501234567"));
  EXPECT_TRUE(JobHas(jobs[0], "Date: 2026/12/29          Time: 21:30:05"));
  EXPECT_TRUE(JobHas(jobs[0], "Period:007  Transaction:015  Message:031"));
  EXPECT_FALSE(JobHas(jobs[0], "Merchant Identification")) << "a P151 has none";
  for (const std::vector<std::string>& job : jobs) {
    // Looks for the full card number in every line of both copies, not just in the card line, so
    // that it cannot slip out through another field.
    for (const std::string& line : job) EXPECT_THAT(line, Not(HasSubstr(std::string(kCard))));
  }
}

// The field counts as empty when it is blank or holds nothing but zeros; leading blanks before
// real digits do not matter.
TEST_F(IngenicoReceipts, TheMerchantIdentificationIsPrintedOnlyWhenItSaysSomething) {
  for (const auto& [identification, printed] : std::vector<std::pair<std::string, bool>>{
           {"           123456789", true}, {"", false}, {"00000000000000000000", false}}) {
    SCOPED_TRACE(identification);
    std::string reply = PurchaseReply("000", '4', "P251");
    // Overwrites 20 characters at offset 121 of the P251 reply, where the merchant identification
    // sits. The value is padded to the same width so that the fields after it stay in place.
    reply.replace(121, 20, Padded(identification, 20));
    // The braces hold the last status answer, whether that status is known, and whether the full
    // layout is wanted. The amount of 1234 cents is passed separately.
    const std::vector<std::string> job =
        Lines(SibsPurchaseReceipt({StatusReply(), true, true}, SibsReceiptData(reply), 1234));
    EXPECT_EQ(JobHas(job, "Merchant Identification:"), printed);
    EXPECT_TRUE(JobHas(job, "IVA INCLUIDO"));
  }
}

TEST_F(IngenicoReceipts, AClosedPeriodPrintsItsRecordsAndReadsPastThoseNotTaken) {
  // 15 operations announced: 12 printed, and the contracts read after all 15.
  const std::string reply = CloseReply(15, {{"VISA", 5, 12345, 100}, {"MB", 2, 300, 0}});
  // The contracts start after 15 records of 23 characters, 345 in all. Stepping over just the 12
  // kept ones, 276 characters, would read an operation as a contract.
  const SibsClosePeriod close = ReadSibsClosePeriod(reply);
  EXPECT_THAT(close.operations, SizeIs(12));
  ASSERT_THAT(close.contracts, SizeIs(2));
  EXPECT_EQ(StrTrim(close.contracts[1].identification), "MB");
  // The movement is kept as its digits without the sign that precedes them in the reply; the
  // receipt prints it as 123,45+.
  EXPECT_EQ(close.movement, "0000012345");
  EXPECT_EQ(StrTrim(close.final_line), "FIM DO PERIODO");

  const std::vector<std::string> job =
      Lines(SibsClosePeriodReceipt({StatusReply(), true, true}, reply));
  EXPECT_TRUE(JobHas(job, "CLOSE PERIOD"));
  EXPECT_TRUE(JobHas(job, "OPERAT0012    001            1,00 EUR"));
  EXPECT_FALSE(JobHas(job, "OPERAT0013"));
  // 12345 and 100 cents print as 123,45 and 1,00 with the sign behind. The line comes to 40
  // characters and ends in EU, unlike the operation lines with their full EUR.
  EXPECT_TRUE(JobHas(job, "VISA       005      123,45+      1,00+EU"));
  EXPECT_TRUE(JobHas(job, "TOTAL MOVE:                  123,45+ EUR"));
  EXPECT_TRUE(JobHas(job, "FIM DO PERIODO"));
  EXPECT_THAT(job, Contains(MatchesRegex("Card: +\\*{12}2222")));
}

// The false in third place selects the short layout, which drops some merchant lines but keeps the
// terminal's identification and the footer.
TEST_F(IngenicoReceipts, AShortLayoutPutsTheDateAndNumbersOnOneLine) {
  const std::vector<std::string> job =
      Lines(SibsOpenPeriodReceipt({StatusReply(), true, false}, PeriodReply("P001", "000", '4')));
  EXPECT_TRUE(JobHas(job, "2026/12/29 21:30:05 Per007 Tr015 Msg031"));
  EXPECT_TRUE(JobHas(job, "RUA DO CAIS 12"));
  EXPECT_FALSE(JobHas(job, "1100-001 LISBOA")) << "the third merchant line is the full layout's";
  EXPECT_FALSE(JobHas(job, "Merchant Fiscal Number"));
  EXPECT_TRUE(JobHas(job, "POS Identification:            POS000042"));
  EXPECT_TRUE(JobHas(job, "OBRIGADO"));
  // Without a known status, no merchant lines at all; the last status's footer still ends it.
  const std::vector<std::string> unknown =
      Lines(SibsOpenPeriodReceipt({StatusReply(), false, true}, PeriodReply("P001", "000", '4')));
  EXPECT_FALSE(JobHas(unknown, "POS Identification"));
  EXPECT_FALSE(JobHas(unknown, "RESTAURANTE GASTREL"));
  EXPECT_EQ(unknown.back(), "OBRIGADO");
}

// Opened where the point of sale prints: the status is asked twice more, and its lines head
// the receipt.
TEST_F(IngenicoReceipts, AnOpenedPeriodIsPrintedAfterTheStatusIsAskedAgain) {
  Start({{"PRINT_RECEIPT", 3}});
  Submit(PeriodRequest(1, epay::kOpenPeriod));
  PollFor(10);
  EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest));
  Exchange(StatusReply("004"));
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P001003.*")));
  Exchange(PeriodReply("P001", "000", '3'));
  // The terminal has accepted the opening, but the requester is not told until the status has come
  // back, because the receipt is headed with lines from it.
  EXPECT_THAT(replies, IsEmpty());
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, kStatusRequest, kStatusRequest));
  // One answer completes the opening although two requests went out.
  Exchange(StatusReply());
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 0, ""}));
  const auto jobs = Printed();
  ASSERT_THAT(jobs, SizeIs(1));
  EXPECT_TRUE(JobHas(jobs[0], "OPEN PERIOD"));
  EXPECT_TRUE(JobHas(jobs[0], "RESTAURANTE GASTREL"));
  EXPECT_TRUE(JobHas(jobs[0], "Merchant Account:        ACCOUNT 12"));
}

// An opening whose second status the terminal refuses has failed; the next payment's status is
// that payment's, which goes out, and the opening's receipt is printed then.
TEST_F(IngenicoReceipts, AnOpeningWithoutItsSecondStatusLeavesTheNextPaymentToTheTerminal) {
  Start({{"PRINT_RECEIPT", 3}});
  Submit(PeriodRequest(1, epay::kOpenPeriod));
  PollFor(10);
  Exchange(StatusReply("004"));
  Exchange(PeriodReply("P001", "000", '3'));
  // Refuses until the driver gives up. The loop stops at the first reply, and the limit of four
  // keeps a driver that never gives up from hanging the test.
  for (int nak = 0; nak < 4 && replies.empty(); ++nak) {
    TerminalSends("\x15");
    PollFor(20);
  }
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "Terminal Period Close"}));
  // The failed opening prints nothing yet; its receipt stays pending until a status arrives.
  EXPECT_THAT(Printed(), IsEmpty());

  SentMessages();
  Submit(2, 5.00);
  PollFor(10);
  StatusReady();
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P051003[0-9]{3}02978200000500")));
  EXPECT_THAT(replies, SizeIs(1)) << "not paid by a status";
  // Checked before the purchase is answered, so this job can only be the receipt left over from
  // the opening.
  EXPECT_TRUE(JobHas(Printed().at(0), "OPEN PERIOD"));
  Exchange(PurchaseReply("000", '1'));
  EXPECT_THAT(replies.back(), (Reply{2, 1, 1, 5.00, "Successful payment"}));
}

// Checks the text and amount functions directly, without a terminal. The \aTPA ending is part of
// the key under which a text is translated, as the dictionary entries in the menu test show; texts
// that reach a requester or the screen come without it.
TEST(SibsMessages, ResultAndDisplayTextsAndTheAmountPattern) {
  // Different codes may share a text: 099 and A12 both read as a refusal by the host.
  for (const auto& [result, text] :
       std::vector<std::pair<std::string, std::string>>{{"004", "Not open\aTPA"},
                                                        {"005", "Terminal busy\aTPA"},
                                                        {"010", "Generic error\aTPA"},
                                                        {"099", "Refused by host\aTPA"},
                                                        {"A12", "Refused by host\aTPA"}}) {
    EXPECT_EQ(SibsResultText(result), text) << result;
  }
  // The window is matched without its surrounding blanks. An entirely blank window still has a
  // meaning of its own, whereas one holding just 000 gives no text.
  for (const auto& [window, text] : std::vector<std::pair<std::string, std::string>>{
           {"  EM SERVI\xC3\x87O    ", "In service\aTPA"},
           {"PAGAM. EFECTUADO", "Successful payment\aTPA"},
           {"IDENTIF+ASSINAT.", "Successful payment. Verify signature and identify client\aTPA"},
           {"                ", "Last transaction data returned with success\aTPA"},
           {"000             ", ""},
           {"  ACCEPTED      ", "Accepted\aTPA"}}) {
    EXPECT_EQ(SibsDisplayText(window), text) << window;
  }
  // Digits fill the # places from the right and unused places become blanks, separators included.
  // At least the units and cents are shown, so 5 gives 0,05. A ^ takes the sign, from the digits
  // themselves or, when they have none, from the third argument.
  EXPECT_EQ(FillAmountPattern("### ###,##", "5"), "      0,05");
  EXPECT_EQ(FillAmountPattern("### ###,##", "0000123456"), "  1 234,56");
  EXPECT_EQ(FillAmountPattern("####,##^", "-00001234"), "  12,34-");
  EXPECT_EQ(FillAmountPattern("######,##^EU", "00000100", '-'), "     1,00-EU");
  // A bare result is an error code standing alone as the whole message. Neither the success code
  // 000 nor the four-character M000 counts as one.
  EXPECT_TRUE(IsSibsBareResult("008"));
  EXPECT_FALSE(IsSibsBareResult("000"));
  EXPECT_FALSE(IsSibsBareResult("M000"));
}

// Sets up two payment methods whose user codes match contract names, so that closes can be
// recorded under the terminal's method or told apart by contract.
class IngenicoContractTotals : public IngenicoTerminal {
 protected:
  IngenicoContractTotals() {
    // The code mb is in lower case on purpose for the contract named Mb below: the two must match
    // regardless of case.
    for (const auto& [code, user_code] :
         std::vector<std::pair<int, std::string>>{{3, "VISA"}, {7, "mb"}}) {
      EXPECT_TRUE(paymentmethod.Insert({.code = code, .user_code = user_code, .name = "Card"}));
    }
  }

  // A close from the menu's side, answered by the reply given.
  void ClosePeriod(const std::string& reply) {
    Submit(PeriodRequest(++id_, epay::kClosePeriod));
    PollFor(10);
    // The status is needed for the first close after a Start; a later one goes straight out, and a
    // status answer would then be out of turn.
    if (!terminal->status_known()) StatusReady();
    SentMessages();
    Exchange(reply);
    // A failure here ends this helper but not the test that called it.
    ASSERT_THAT(replies.back().reply, 1);
  }

 private:
  int id_ = 0;
};

// Contracts are not told apart here, so even the name UNKNOWN, which belongs to no method, is
// recorded under the terminal's method 3.
TEST_F(IngenicoContractTotals, AClosedPeriodRecordsItsContractsUnderTheTerminalsMethod) {
  Start({{"PAYMENT_METHOD", 3}, {"CASHIER", 2}});
  ClosePeriod(CloseReply(1, {{"UNKNOWN", 5, 12345, 100}}));
  const std::vector<FinancialCloseRow> rows = fechofin.Rows();
  ASSERT_THAT(rows, SizeIs(1));
  EXPECT_EQ(rows[0].dia, GetLogicDate());
  // Method 3 is recorded as 40030 and, in the next test, method 7 as 40070.
  EXPECT_EQ(rows[0].codigo, 40030);
  EXPECT_EQ(rows[0].nseq, 1);
  // The number of transactions goes to taxa, the total to valor and the discount to valor2, with
  // cents turned into units: 12345 becomes 123.45.
  EXPECT_EQ(rows[0].taxa, 5);
  EXPECT_DOUBLE_EQ(rows[0].valor, 123.45);
  EXPECT_DOUBLE_EQ(rows[0].valor2, 1.00);
  // The document number strings together 02, in line with CASHIER 2, the last eight characters of
  // POS000042, period 007, and the date and time 2026/12/29 21:30 without the leading 2 of the
  // year.
  EXPECT_EQ(rows[0].ndoc,
            "02OS000042007"
            "02612292130");
  // Summed, when contracts are not told apart.
  ClosePeriod(CloseReply(0, {{"VISA", 1, 100, 0}, {"MB", 2, 200, 10}}));
  // The second close of the day adds a row with the next nseq and leaves the first alone. Its two
  // contracts give 1 + 2 = 3 transactions and 100 + 200 cents = 3.00.
  ASSERT_THAT(fechofin.Rows(), SizeIs(2));
  EXPECT_EQ(fechofin.Rows()[1].nseq, 2);
  EXPECT_EQ(fechofin.Rows()[1].taxa, 3);
  EXPECT_DOUBLE_EQ(fechofin.Rows()[1].valor, 3.00);
}

TEST_F(IngenicoContractTotals, ContractsToldApartGoUnderTheMethodOfTheirCode) {
  // The older setting of "none, by contract".
  Start({{"PAYMENT_METHOD", 800000}});
  // The value 800000 by itself switches this on; DISTINGUISH_BY_SIBS_CONTRACT is not set.
  EXPECT_TRUE(Device0b030001::process_settings().by_contract);
  ClosePeriod(CloseReply(
      0, {{"VISA", 1, 100, 0}, {"Mb", 2, 200, 0}, {"VISA", 4, 400, 0}, {"AMEX", 1, 900, 0}}));
  // The two VISA contracts keep separate rows, numbered 1 and 2, instead of being summed.
  // Numbering starts again for method 7, and the rows come back grouped by method rather than in
  // the order of the reply.
  std::vector<std::tuple<int, int, int>> keys;
  for (const FinancialCloseRow& row : fechofin.Rows())
    keys.emplace_back(row.codigo, row.nseq, row.taxa);
  // The contract whose code is no method's is not recorded without a method of the terminal.
  EXPECT_THAT(
      keys, ElementsAre(std::tuple{40030, 1, 1}, std::tuple{40030, 2, 4}, std::tuple{40070, 1, 2}));
}

// The menu's buttons are the terminal's texts, translated as such; its title is looked up bare.
TEST_F(IngenicoTerminal, TheMenusButtonsAreTranslatedAsTheTerminalsTexts) {
  RS_dictionary dictionary;
  dictionary.Add("pt-PT", "Open\\Period\aTPA", "Abrir\\Periodo");
  dictionary.Add("pt-PT", "Close\\Period\aTPA", "Fechar\\Periodo");
  dictionary.Add("pt-PT", "Refund\aTPA", "Devolver");
  SetProgramDictionary(dictionary);
  ASSERT_TRUE(SetCurrentLanguage("pt-PT"));
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  EXPECT_EQ(cashier.Title(), "Ingenico");
  // A backslash in a text stands for a break and shows as a space in the caption the test looks
  // for.
  for (const char* caption : {"Abrir Periodo", "Fechar Periodo", "Devolver"}) {
    EXPECT_NE(cashier.Find(caption), nullptr) << caption;
  }
  cashier.PressKey(key::kEscape);
  EXPECT_TRUE(cashier.Finished());
  // The dictionary belongs to the whole program, so it is emptied again for the tests that expect
  // the untranslated texts.
  SetProgramDictionary({});
}

TEST_F(IngenicoTerminal, TheMenuRunsAPeriodOperationAndShowsWhatTheTerminalSays) {
  Start({{"SHOW_CLOSE_OPEN_ACK", 1}});
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  EXPECT_EQ(cashier.Title(), "Ingenico");
  cashier.Press("Close Period");
  EXPECT_TRUE(cashier.Shows("Processing electronic account operation"));
  EXPECT_TRUE(cashier.Shows("Close Accounting Period..."));
  EXPECT_TRUE(Device0b030001::operation_in_progress());
  // The menu is waiting for the operation, so the terminal's side has to be played from within the
  // cashier's session; the answer is what lets the menu finish.
  cashier.Do([&] {
    PollFor(10);
    StatusReady();
    Exchange(PeriodReply("P042", "000", '1', "EM SERVI\xC3\x87O"));
  });
  EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
  // An operation begun from the menu has no requester, so its outcome goes to the message queue
  // and the replies stay empty.
  EXPECT_THAT(Queued(), ElementsAre("In service"));
  EXPECT_THAT(replies, IsEmpty());

  // While a purchase runs the menu starts nothing.
  Submit(1, 2.00);
  PollFor(10);
  Operator late([&] { terminal->ShowOperatorMenu(); });
  late.Press("Open Period");
  EXPECT_TRUE(late.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Terminal busy. Try again later"));
  EXPECT_TRUE(terminal->operation_running());

  // Nor while a device message's operation waits for the next poll to begin.
  Start();
  // The message is accepted with 0 but nothing is sent before the next poll. The terminal must
  // count as taken already in that gap.
  ASSERT_EQ(terminal->Message(AsBytes("\x01")), 0);
  Operator before_the_poll([&] { terminal->ShowOperatorMenu(); });
  before_the_poll.Press("Open Period");
  EXPECT_TRUE(before_the_poll.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Terminal busy. Try again later"));
  PollFor(10);
  StatusReady();
  // The close from the device message goes out, and no P001 follows from the refused menu choice.
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P042.*")));
}

// From the menu the outcome is shown: a failed status is told, and the opening still goes out.
TEST_F(IngenicoTerminal, AnOpeningFromTheMenuGoesOutAfterAStatusThatFailed) {
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  cashier.Press("Open Period");
  cashier.Do([&] {
    PollFor(10);
    SentMessages();
    // The same kind of failed status ends an opening that was submitted as a request; from the
    // menu it is shown and the opening continues.
    Exchange(StatusReply("007"));
  });
  EXPECT_TRUE(cashier.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Currency code is different from the terminal's currency"));
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P001.*")));
}

TEST_F(IngenicoTerminal, ARefundRequestIsTypedInItsDialogAndSentWithTheOriginal) {
  // The request brings the original's date, time and amount, so the dialog lacks just the pinpad's
  // number.
  SMLnode request = PeriodRequest(8, epay::kRefund);
  request.Find("data")->AddText("original_receipt_date", "31/12/2026");
  request.Find("data")->AddText("original_receipt_time", "21:30");
  request.Find("data")->AddDouble("original_amount", 12.5);
  Operator cashier([&] { Submit(request); });
  EXPECT_EQ(cashier.Title(), "Electronic Refund (TPA)");
  EXPECT_FALSE(cashier.Find("Ok")->enabled()) << "no pinpad yet";
  cashier.Press("Pinpad's Id").Type("4321").PressKey(key::kEnter);
  EXPECT_TRUE(cashier.Find("Ok")->enabled());
  cashier.Press("Ok");
  EXPECT_TRUE(cashier.Shows("Refund..."));
  cashier.Do([&] {
    PollFor(10);
    StatusReady();
    // After the fixed part come the amount 12.50 as 00001250, the pinpad as 00004321, the date
    // turned round to 20261231, and the time 2130 followed by a 0 and one character left open by
    // the pattern.
    EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P061001[0-9]{3}029782"
                                                               "00001250000043212026123121300.")));
    Exchange(Common("P061", "000", '1', ""));
  });
  EXPECT_TRUE(cashier.Finished());
  EXPECT_THAT(replies, ElementsAre(Reply{8, 1, 1, 0, ""}));

  // Cancelling the dialog still owes the requester an answer: a failed reply is given and no
  // operation is left running.
  Operator other([&] { Submit(request); });
  other.Press("Cancel");
  EXPECT_TRUE(other.Finished());
  EXPECT_THAT(replies.back(), (Reply{8, 1, 0, 0, "Operator canceled electronic refund"}));
  EXPECT_FALSE(terminal->operation_running());
}

TEST_F(IngenicoTerminal, ARefundOfNothingCannotBeSent) {
  // Opened from the menu, the dialog has no original to start from, so every field is typed. With
  // the amount still missing, Ok stays disabled although the rest is filled in.
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  cashier.Press("Refund");
  cashier.Press("Pinpad's Id").Type("1").PressKey(key::kEnter);
  cashier.Press("Date").Type("01012026").PressKey(key::kEnter);
  cashier.Press("Time").Type("101010").PressKey(key::kEnter);
  EXPECT_FALSE(cashier.Find("Ok")->enabled());
  cashier.Press("Amount").Type("3").PressKey(key::kEnter);
  EXPECT_TRUE(cashier.Find("Ok")->enabled());
  cashier.Press("Cancel");
  EXPECT_TRUE(cashier.Finished());
  PollFor(10);
  EXPECT_THAT(SentMessages(), IsEmpty());
}

// Random bytes and frames at the driver: it never answers an operation twice, nor leaves one
// open, and no card number reaches the log.
TEST_F(IngenicoTerminal, RandomFramesNeverGiveASecondReplyNorLeaveAnOperationOpen) {
  // The driver's setting and the player of random frames get the same timeout, since the player
  // has to know when an unanswered operation must have ended.
  constexpr int kLongTimeOut = 600;
  Start({{"TIME_OUT", kLongTimeOut}, {"PRINT_RECEIPT", 4}});
  // A mix of good answers for each kind of operation, failures, a bare result, a notice, a message
  // cut short and an empty one. Most will arrive for the wrong operation or at the wrong moment.
  const std::vector<std::string> answers = {StatusReply(),
                                            StatusReply("004"),
                                            StatusReply("005"),
                                            PurchaseReply(),
                                            PurchaseReply("000", '4', "P155"),
                                            PurchaseReply("000", '4', "P251"),
                                            PurchaseReply("006"),
                                            PeriodReply("P042", "000", '4'),
                                            CloseReply(20, {{"VISA", 1, 100, 0}}, '4'),
                                            PeriodReply("P001", "000", '4'),
                                            Common("P061", "000", '4', ""),
                                            "008",
                                            "M001",
                                            "P1",
                                            ""};
  const std::vector<std::string> commands = {
      std::string(epay::kPay), std::string(epay::kOpenPeriod), std::string(epay::kClosePeriod)};
  PlayRandomFrames(120, answers, commands, kLongTimeOut);
}

TEST_F(IngenicoTerminal, ANewTerminalHasTheDefaultsAndItsWindowKeepsItsRules) {
  // Gives the window a payment method and a cashier to offer; the choices made further down need
  // them.
  EXPECT_TRUE(paymentmethod.Insert({.code = 3, .name = "Visa", .forfc = true}));
  EXPECT_TRUE(gtrlcaix.Insert({.codigo = 2, .dscr = "Bar"}));
  DriverInfo info = NewDeviceRecord(kIngenicoType, kIngenicoType, 1);
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, int>>{{"TIME_OUT", 240},
                                                {"PRINT_RECEIPT", 1},
                                                {"PAYMENT_METHOD", 999999},
                                                {"DISTINGUISH_BY_SIBS_CONTRACT", 0},
                                                {"CASHIER", 0},
                                                {"SHOW_CLOSE_OPEN_ACK", 0},
                                                {"FULL_RECEIPT", 1},
                                                {"AUTO_REFUND", 0}}) {
    EXPECT_EQ(info.GetInt(key), value) << key;
  }
  EXPECT_EQ(info.GetText("NAME"), "Ingenico");

  // The older combined value: the window must show it as no method with the contract box ticked,
  // not as a method numbered 800000.
  info.SetInt("PAYMENT_METHOD", 800000);
  Operator technician([&] { ConfigureDeviceSettings(kIngenicoType, info); });
  EXPECT_EQ(technician.Title(), "TPA Ingenico");
  EXPECT_TRUE(technician.Shows("(none)"));
  EXPECT_NE(technician.Find("Alternative payment method"), nullptr) << "the box is ticked";
  EXPECT_FALSE(technician.Find("Cashier")->enabled());
  EXPECT_FALSE(technician.Find("Full Layout Receipt")->enabled()) << "the terminal prints";
  // Who prints decides whether the layout can be chosen, and having a payment method decides the
  // same for the cashier. The window updates both at once, before OK.
  technician.Press("Print receipt").Choose("POS only");
  EXPECT_TRUE(technician.Find("Full Layout Receipt")->enabled());
  technician.Press("Distinguish by SIBS Contracts");
  EXPECT_NE(technician.Find("Financial payment method"), nullptr);
  technician.Press("Financial payment method").Choose("3\tVisa");
  EXPECT_TRUE(technician.Find("Cashier")->enabled());
  technician.Press("Cashier").Choose("2\tBar");
  technician.Press("OK");
  EXPECT_TRUE(technician.Finished());
  // OK writes the choices back in the current form: the old 800000 is replaced by method 3 and a
  // separate contract flag of 0.
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 4);
  EXPECT_EQ(info.GetInt("DISTINGUISH_BY_SIBS_CONTRACT"), 0);
  EXPECT_EQ(info.GetInt("PAYMENT_METHOD"), 3);
  EXPECT_EQ(info.GetInt("CASHIER"), 2);

  // A change followed by Cancel must leave the record as it was, so PRINT_RECEIPT is still 4.
  Operator other([&] { ConfigureDeviceSettings(kIngenicoType, info); });
  other.Press("Print receipt").Choose("TPA and POS");
  other.Press("Cancel");
  EXPECT_TRUE(other.Finished());
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 4);
}

// Every record that a close may announce makes a reply longer than a terminal's usual frame.
TEST_F(IngenicoContractTotals, ACloseWithEveryRecordIsTakenWhole) {
  Start({{"PAYMENT_METHOD", 3}});
  std::vector<ContractRecord> contracts(30, {"VISA", 1, 100, 0});
  // 40 operations of 23 characters and 30 contracts of 33 already make 1910, which the driver must
  // take as one frame.
  const std::string reply = CloseReply(40, contracts);
  ASSERT_GT(reply.size(), 1024u);
  ClosePeriod(reply);
  ASSERT_THAT(fechofin.Rows(), SizeIs(1));
  // The contracts are summed into one row, so 24 transactions at 1.00 show where the reading
  // stopped: 30 were announced and six are left out.
  EXPECT_EQ(fechofin.Rows()[0].taxa, 24) << "the first 24 contracts";
  EXPECT_DOUBLE_EQ(fechofin.Rows()[0].valor, 24.00);
}

}  // namespace
