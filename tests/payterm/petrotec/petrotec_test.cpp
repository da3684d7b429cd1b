/*
 * Plays a Petrotec terminal on a pipe and checks its purchases and period operations from the
 * request to the requester's reply, the receipts printed by the till, and the device log. A
 * request goes straight out where the terminal prints, and otherwise waits for a first status
 * reply that says ready. Exchange plays the terminal's answer to a request, and SentMessages hands
 * over what the driver sent since its last call, so the order of these calls is part of each
 * check. Purchases are paid with the amount asked for, and an unanswered one is put to the
 * cashier.
 */
#include "payterm/petrotec/petrotec.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "payterm/sibs_terminal_on_a_pipe.h"
#include "support/card_number_watch.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"

namespace {

using testing::Contains;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::SizeIs;

using Reply = EpayReplySeen;

using namespace sibs_terminal;

// The same number is stored in IMPSIS and used to read the spooled jobs, so the two cannot drift
// apart.
constexpr int kSystemPrinter = 2;

// The period reply: '1' after the code when the terminal has the period's file, the result,
// then the display window's 13 further characters.
std::string PeriodReply(std::string_view result = "000", char file = '0',
                        std::string_view display = "") {
  // In the message the file digit comes before the result, the reverse of the parameters:
  // PeriodReply("006") begins T0010006, and the whole is 4 + 1 + 3 + 13 characters long.
  return "T001" + std::string(1, file) + std::string(result) + Padded(display, 13);
}

// Connects one driver at a time with a time-out of 30 seconds. Without a PRINT_RECEIPT key the
// terminal does the printing, and requests go out without a status request first.
class PetrotecTerminal : public SibsTerminalOnAPipe<Device0b100001> {
 protected:
  static constexpr int kTimeOutSeconds = 30;

  PetrotecTerminal() {
    static_cast<void>(DetailedDeviceLog());
    Start();
  }

  void Start(const std::vector<std::pair<std::string, int>>& keys = {}) {
    DriverInfo settings("0B100001");
    settings.SetInt("TIME_OUT", kTimeOutSeconds);
    // The keys are applied after the time-out, so a test can replace it by passing TIME_OUT
    // itself.
    for (const auto& [key, value] : keys) settings.SetInt(key, value);
    auto driver = std::make_shared<Device0b100001>();
    driver->settings = settings;
    driver->dev_id = kPetrotecType;
    Connect(driver);
    PollFor(10);  // The protocol machine leaves its start.
    // Messages queued by the start are dropped, so that Queued() later shows only what the test
    // caused.
    DiscardQueuedMessages();
  }
};

TEST_F(PetrotecTerminal, TheMenusCloseAndOpenGoesStraightOutAndItsReplyEndsTheWait) {
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  EXPECT_EQ(cashier.Title(), "Petrotec");
  cashier.Press("Close & Open Period");
  EXPECT_TRUE(cashier.Shows("Processing electronic account operation"));
  EXPECT_TRUE(cashier.Shows("Close and Open Accounting Period..."));
  // The flag belongs to the class and not to one driver, so it has to be down again once the reply
  // has come.
  EXPECT_TRUE(Device0b100001::operation_in_progress());
  // The menu's wait is still on the screen, so the terminal's side is played from within it.
  cashier.Do([&] {
    PollFor(10);
    // The check byte is the exclusive or of the message and the closing 0x03, without the opening
    // 0x02. The four '0' cancel out, '1' and '2' give 0x03, which cancels the closing byte, and
    // 'T' remains: the check is 0x54.
    const char check = static_cast<char>(0x03 ^ 'T' ^ '0' ^ '0' ^ '1' ^ '0' ^ '0' ^ '2');
    EXPECT_EQ(Heard(), "\x02T001002\x03" + std::string(1, check)) << "no status asked before";
    Exchange("T0010000");
  });
  EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
  EXPECT_FALSE(Device0b100001::operation_in_progress());
  EXPECT_THAT(Queued(), IsEmpty()) << "the acknowledgements are not shown by default";
  EXPECT_THAT(SentMessages(), ElementsAre(kAck));

  // While a purchase runs the menu starts nothing.
  Submit(1, 2.00);
  // The purchase must have gone out before the menu opens, so that the choice meets a running
  // operation.
  PollFor(10);
  Operator late([&] { terminal->ShowOperatorMenu(); });
  late.Press("Close Period");
  EXPECT_TRUE(late.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Terminal busy. Try again later"));
  EXPECT_TRUE(terminal->operation_running());
}

// Where the terminal prints, requests go out without the status; only an acceptance pays, and
// a failed purchase still carries the amount asked for.
TEST_F(PetrotecTerminal, EveryWayAPurchaseEndsGivesExactlyOneReply) {
  struct Case {
    std::string name;
    std::string answer;
    Reply reply;
  };
  // The terminal's reply carries its own amount, 1234, yet the requester is told 25: the value
  // comes from the request. The bare code 008 is no purchase reply, and its failure carries 0.
  const std::vector<Case> cases = {
      {"accepts", PurchaseReply(), {1, 1, 1, 25, "Successful payment"}},
      {"accepts asking for a signature",
       PurchaseReply("000", '1', "P051", "VERIF ASSINATURA"),
       {1, 1, 1, 25, "Successful payment. Verify signaturea"}},
      {"is busy", PurchaseReply("005"), {1, 1, 0, 25, "Terminal busy"}},
      {"is refused by the host", PurchaseReply("099"), {1, 1, 0, 25, "Refused by host"}},
      {"answers a bare result code", "008", {1, 1, 0, 0, "Pinpad error"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    Start();
    Submit(1, 25.00);
    PollFor(10);
    // The three digits after P051 follow PRINT_RECEIPT: 001 here, 002 and 000 in the tests that
    // set it to 2 and 0. The last eight are the amount in cents, 25.00 as 00002500.
    EXPECT_THAT(SentMessages(), ElementsAre(MatchesRegex("P051001[0-9]{3}02978200002500")));
    Exchange(c.answer);
    PollFor(1000);
    EXPECT_THAT(replies, ElementsAre(c.reply));
    EXPECT_FALSE(terminal->operation_running());
    EXPECT_THAT(SentMessages(), ElementsAre(kAck));
    // The till is usable again, and the next request goes straight out too.
    Submit(2, 1.00);
    PollFor(10);
    EXPECT_THAT(SentMessages(), ElementsAre(MatchesRegex("P051001.*00000100")));
    // The second request is withdrawn unanswered, and the cancel must report 0, or the driver did
    // not hold it as its own.
    ASSERT_EQ(terminal->CancelEpayRequest("epay", 2), 0);
  }
}

// A status that is not ready ends the operation with its result, so its requester hears.
TEST_F(PetrotecTerminal, AStatusThatIsNotReadyFailsTheOperationWithItsResult) {
  // With PRINT_RECEIPT at 2 the till prints as well, and the driver asks for the status before its
  // first request.
  Start({{"PRINT_RECEIPT", 2}});
  struct Case {
    SMLnode request;
    std::string status;
    std::string reason;
  };
  SMLnode purchase = Request(1, 3.00);
  const std::vector<Case> cases = {{purchase, "009", "Card error"},
                                   {PeriodRequest(2, epay::kClosePeriod), "004", "Not open"}};
  for (const Case& c : cases) {
    replies.clear();
    Submit(c.request);
    PollFor(10);
    EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest));
    Exchange(StatusReply(c.status));
    // Neither request went out, so even the purchase of 3.00 fails with amount 0. The text comes
    // from the status result: 009 gives Card error and 004 gives Not open.
    EXPECT_THAT(replies, ElementsAre(Reply{c.request.GetInt("command.id"), 1, 0, 0, c.reason}));
    EXPECT_FALSE(terminal->operation_running());
    EXPECT_THAT(SentMessages(), ElementsAre(kAck));
  }
  // A ready terminal has the request follow; from then on the status is not asked.
  Submit(3, 4.00);
  PollFor(10);
  StatusReady();
  // The acknowledgement of the status reply comes first and the purchase right behind it, without
  // a further poll from the requester's side.
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P051002[0-9]{3}02978200000400")));
  EXPECT_TRUE(terminal->status_known());
  Exchange(PurchaseReply("000", '1'));
  Submit(PeriodRequest(4, epay::kClosePeriod));
  PollFor(10);
  // The first entry acknowledges the purchase reply; the period request follows with no status
  // request between them.
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, "T001001"));
}

TEST_F(PetrotecTerminal, PeriodRepliesTellTheirOutcome) {
  struct Case {
    std::string name;
    bool show;
    std::string answer;
    Reply reply;
  };
  // The window's text is translated when SHOW_CLOSE_OPEN_ACK is 1 and left out when it is 0. A
  // text that is not known stays empty and does not turn a closed period into a failure: the
  // result 000 alone decides that.
  const std::vector<Case> cases = {
      {"closed, texts hidden",
       false,
       PeriodReply("000", '0', "EM SERVI\xC3\x87O"),
       {1, 1, 1, 0, ""}},
      {"closed, texts shown",
       true,
       PeriodReply("000", '0', "EM SERVI\xC3\x87O"),
       {1, 1, 1, 0, "In service"}},
      {"closed with its file",
       true,
       PeriodReply("000", '1', " ACCEPTED"),
       {1, 1, 1, 0, "Accepted"}},
      {"the window says nothing known", true, PeriodReply("000", '1'), {1, 1, 1, 0, ""}},
      {"refused",
       true,
       PeriodReply("006"),
       {1, 1, 0, 0, "Cancelled by the operator, client or POS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    // The setting differs between the cases, so each one starts a driver of its own.
    Start({{"SHOW_CLOSE_OPEN_ACK", c.show ? 1 : 0}});
    Submit(PeriodRequest(1, epay::kCloseAndOpenPeriod));
    PollFor(10);
    EXPECT_THAT(SentMessages(), ElementsAre("T001002"));
    Exchange(c.answer);
    EXPECT_THAT(replies, ElementsAre(c.reply));
    EXPECT_THAT(SentMessages(), ElementsAre(kAck)) << "no receipt, nothing more";
  }
}

// Only a purchase asks about the table: a period operation that times out has failed.
TEST_F(PetrotecTerminal, APeriodOperationWithoutReplyFailsWithoutAskingAboutTheTable) {
  for (const std::string_view command : {epay::kClosePeriod, epay::kCloseAndOpenPeriod}) {
    SCOPED_TRACE(command);
    replies.clear();
    Submit(PeriodRequest(5, command));
    PollFor(10);
    SentMessages();
    // The acknowledgement matters: without it the driver would repeat the request, and here it
    // must wait for a reply until the time-out.
    Acknowledge();
    PollFor(kTimeOutSeconds * 1000 + 100);
    EXPECT_THAT(replies, ElementsAre(Reply{5, 1, 0, 0, "Communication Timeout"}));
    EXPECT_FALSE(terminal->operation_running());
  }
  // A purchase does ask.
  Submit(6, 8.00);
  PollFor(10);
  Acknowledge();
  PollFor(kTimeOutSeconds * 1000);
  // The clock passes the time-out without a poll, so that the question comes up inside the
  // cashier's Poll, where a key can answer it.
  clock.AdvanceMs(200);
  Operator cashier([&] { terminal->Poll(); });
  EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
  cashier.Press("No");
  EXPECT_TRUE(cashier.Finished());
  EXPECT_THAT(replies.back(), (Reply{6, 1, 0, 8.00, "Communication Timeout"}))
      << "every purchase reply carries the amount asked for";
}

// Drives the period operations through Message, as another part of the till would: the byte 3
// closes and opens the period with T001002, and the byte 1 closes it with T001001. Nobody waits
// for a reply here, so the outcome shows only in what is sent and in the protocol state.
TEST_F(PetrotecTerminal, DeviceMessagesCloseThePeriodAndATerminalThatNeverAnswersIsNotResponding) {
  EXPECT_EQ(terminal->Message(AsBytes("\x03")), 0);
  PollFor(10);
  EXPECT_THAT(SentMessages(), ElementsAre("T001002"));
  // The second message is turned away while the first still runs; the same byte is taken further
  // down, once the driver is idle.
  EXPECT_EQ(terminal->Message(AsBytes("\x01")), Device0b100001::kBusy);
  // The first send was checked above, so two repeats make three sends. Each step of 4100 ms is
  // long enough for one repeat and too short for two.
  for (int attempt = 1; attempt < 3; ++attempt) {
    PollFor(4100);
    EXPECT_THAT(SentMessages(), ElementsAre("T001002")) << attempt;
  }
  PollFor(4100);
  EXPECT_THAT(SentMessages(), IsEmpty()) << "no fourth attempt";
  EXPECT_EQ(terminal->protocol(), Device0b100001::Protocol::kIdle);
  EXPECT_EQ(terminal->Message(AsBytes("\x01")), 0);
  PollFor(10);
  EXPECT_THAT(SentMessages(), ElementsAre("T001001"));
}

TEST_F(PetrotecTerminal, APurchaseReplyIsReadWhereItsCodePutsItsFields) {
  // A P151 and a P251 agree up to offset 121. There a P251 has 40 more characters, beginning with
  // the merchant identification, so the fields behind them move from 121 to 161 and from 130 to
  // 170.
  const PetrotecPurchase p151 = ReadPetrotecPurchase(PurchaseReply("000", '2'));
  EXPECT_EQ(p151.commandCode, "P151");
  EXPECT_EQ(p151.receiptCode, 2);
  EXPECT_EQ(p151.controlNumber, 123);
  EXPECT_EQ(p151.operatorMessage, "PAGAM. EFECTUADO");
  EXPECT_EQ(p151.accountPeriodNumber, 7);
  EXPECT_EQ(p151.responseDateTime, "20261229213005");
  EXPECT_EQ(p151.amountTransaction, 1234);
  EXPECT_EQ(p151.PAN, kCard);
  EXPECT_EQ(p151.SAN_Authorisation, "AUT 998877");
  EXPECT_EQ(p151.receiptFormat, 1);
  EXPECT_EQ(p151.retailerIdentification, "") << "a P151 carries none";
  EXPECT_EQ(p151.commissionSignal, "+");                      // At 121.
  EXPECT_EQ(p151.textClientReceipt, "Obrigado pela visita");  // From 130.

  const PetrotecPurchase p251 = ReadPetrotecPurchase(PurchaseReply("000", '2', "P251"));
  EXPECT_EQ(p251.retailerIdentification, "MERCHANT 000777");
  EXPECT_EQ(p251.amountText, "IVA INCLUIDO");
  EXPECT_EQ(p251.commissionSignal, "+");                      // At 161.
  EXPECT_EQ(p251.textClientReceipt, "Obrigado pela visita");  // From 170.
}

// Adds two printers to the site and makes one of them the system printer. This happens after the
// base class has started its driver, so the receipts rely on the printer being looked up at
// printing time.
class PetrotecReceipts : public PetrotecTerminal {
 protected:
  PetrotecReceipts() {
    ConfigureTwoPrinters(site);
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kSystemPrinter));
  }

  std::vector<std::vector<std::string>> Printed() const {
    return SpooledJobs(site, kSystemPrinter);
  }
};

TEST_F(PetrotecReceipts, AnAcceptedPurchasePrintsTwoCopiesWithTheCardMasked) {
  // 0 is the setting POS only: the till prints both copies, and the driver asks for the status
  // first.
  Start({{"PRINT_RECEIPT", 0}});
  Submit(1, 12.34);
  PollFor(10);
  StatusReady();
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P051000[0-9]{3}02978200001234")));
  Exchange(PurchaseReply("000", '0'));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Successful payment"}));
  const auto jobs = Printed();
  ASSERT_THAT(jobs, SizeIs(2));
  // The copies are equal line by line, so the checks on the first hold for the second too,
  // including the search for the full card number.
  EXPECT_EQ(jobs[0], jobs[1]);
  EXPECT_TRUE(JobHas(jobs[0], "PURCHASE"));
  // The 16-digit number keeps its last four digits behind twelve stars.
  EXPECT_THAT(jobs[0], Contains(MatchesRegex("Card: +\\*{12}1234")));
  EXPECT_THAT(jobs[0], Contains(MatchesRegex("EUR: +12,34")));
  EXPECT_TRUE(JobHas(jobs[0], "Signature:"));
  EXPECT_TRUE(JobHas(jobs[0], "RESTAURANTE GASTREL"));
  EXPECT_TRUE(JobHas(jobs[0], "Date: 2026/12/29          Time: 21:30:05"));
  EXPECT_TRUE(JobHas(jobs[0], "Period:007  Transaction:015  Message:031"));
  EXPECT_TRUE(JobHas(jobs[0], "Obrigado pela visita"));
  for (const std::string& line : jobs[0]) EXPECT_THAT(line, Not(HasSubstr(std::string(kCard))));
}

TEST_F(PetrotecReceipts, EachPurchaseCodeHasItsTitleAndOnlyAP251ItsMerchant) {
  struct Case {
    std::string code;
    std::string title;  // Empty: neither title.
    bool merchant = false;
  };
  Start({{"PRINT_RECEIPT", 2}, {"FULL_RECEIPT", 0}});
  int id = 0;
  for (const Case& c : std::vector<Case>{
           {"P051", "", false}, {"P155", "PURCHASE - CHIP", false}, {"P251", "PURCHASE", true}}) {
    SCOPED_TRACE(c.code);
    // The spool keeps the jobs of earlier cases, so the two new ones are counted from here.
    const std::size_t before = Printed().size();
    Submit(++id, 5.00);
    PollFor(10);
    // Only the first case meets the status request; after that the driver knows the terminal.
    if (!terminal->status_known()) StatusReady();
    SentMessages();
    std::string reply = PurchaseReply("000", '2', c.code);
    // The merchant identification is printed when it reads as a number other than 0.
    if (c.merchant) reply.replace(121, 20, "           123456789");
    Exchange(reply);
    ASSERT_THAT(replies.back().reply, 1);
    const auto jobs = Printed();
    ASSERT_EQ(jobs.size(), before + 2);
    const std::vector<std::string>& job = jobs.back();
    EXPECT_EQ(JobHas(job, "PURCHASE - CHIP"), c.title == "PURCHASE - CHIP");
    // Whole trimmed lines are compared, because PURCHASE is also the beginning of PURCHASE - CHIP
    // and would be found there.
    EXPECT_EQ(std::ranges::count_if(
                  job, [](const std::string& line) { return StrTrim(line) == "PURCHASE"; }),
              c.title == "PURCHASE" ? 1 : 0);
    EXPECT_EQ(JobHas(job, "Merchant Identification:"), c.merchant);
    EXPECT_EQ(JobHas(job, "IVA INCLUIDO"), c.merchant);
    EXPECT_TRUE(JobHas(job, "2026/12/29 21:30:05 Per007 Tr015 Msg031")) << "the short layout";
    // The terminal's reply says 1234, and the receipt shows 5,00: it prints the amount that was
    // asked for.
    EXPECT_THAT(job, Contains(MatchesRegex("EUR: +5,00")));
  }
}

// The frames go to the log whole, but for the card number's last four digits.
TEST_F(PetrotecTerminal, TheFrameTraceShowsTheCardOnlyByItsLastFourDigits) {
  // The log already holds the lines of the driver's start, so only those added from here on are
  // examined.
  const std::size_t from = DetailedDeviceLog().size();
  // The request is P followed by 23 digits, 24 characters in all. The trace hides 19 of them, and
  // the 1234 left over is the end of the amount 00001234, not of the card.
  Submit(1, 12.34);
  PollFor(10);
  Exchange(PurchaseReply());
  const std::vector<std::string> log(DetailedDeviceLog().begin() + from, DetailedDeviceLog().end());
  // A frame of packed numbers is one run of digits, and the log keeps its last four only.
  EXPECT_THAT(log, Contains(ContainsRegex("--> \\[24\\]: \\|P\\*{19}1234\\|")));
  // In the reply the card is a run of its own between other fields, so twelve digits are hidden
  // and the rest of the frame stays readable.
  EXPECT_THAT(log, Contains(ContainsRegex("<-- \\[150\\]: \\|P151.*\\*{12}1234 .*\\|")));
  for (const std::string_view line :
       {"<-- ACK", "--> ACK", "****** PET_PR_PURCHASE *********", "  *** PET_INT_WAIT_REPLY ***",
        " * MSG_PURCHASE *", "TPA_PURCHASE", "ReplyAnswer |1|Successful payment|18|"}) {
    EXPECT_THAT(log, Contains(HasSubstr(std::string(line))));
  }
  for (const std::string& line : log) EXPECT_THAT(line, Not(HasSubstr(std::string(kCard))));
}

// Random bytes and frames at the driver: it never answers an operation twice, nor leaves one
// open, and no card number reaches the log.
TEST_F(PetrotecTerminal, RandomFramesNeverGiveASecondReplyNorLeaveAnOperationOpen) {
  constexpr int kLongTimeOut = 600;
  // This TIME_OUT replaces the 30 seconds set by Start, and the same value goes to
  // PlayRandomFrames, so the two have to stay equal.
  Start({{"TIME_OUT", kLongTimeOut}, {"PRINT_RECEIPT", 2}});
  // Complete replies of each kind stand beside a bare result code, messages that break off after a
  // few characters, and an empty one.
  const std::vector<std::string> answers = {StatusReply(),
                                            StatusReply("004"),
                                            PurchaseReply(),
                                            PurchaseReply("000", '2', "P155"),
                                            PurchaseReply("000", '2', "P251"),
                                            PurchaseReply("006"),
                                            PeriodReply(),
                                            PeriodReply("000", '1'),
                                            PeriodReply("010"),
                                            "008",
                                            "M001",
                                            "T0",
                                            ""};
  // Each operation is included, so an answer may well belong to a different one from that which is
  // running.
  const std::vector<std::string> commands = {std::string(epay::kPay),
                                             std::string(epay::kClosePeriod),
                                             std::string(epay::kCloseAndOpenPeriod)};
  PlayRandomFrames(123, answers, commands, kLongTimeOut);
}

TEST_F(PetrotecTerminal, ANewTerminalHasTheDefaultsAndItsWindowKeepsItsRules) {
  DriverInfo info = NewDeviceRecord(kPetrotecType, kPetrotecType, 1);
  // These values are for a device record made by NewDeviceRecord; the drivers in the tests above
  // get only the keys that Start sets.
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, int>>{{"TIME_OUT", 240},
                                                {"PRINT_RECEIPT", 1},
                                                {"SHOW_CLOSE_OPEN_ACK", 0},
                                                {"FULL_RECEIPT", 1}}) {
    EXPECT_EQ(info.GetInt(key), value) << key;
  }
  EXPECT_EQ(info.GetText("NAME"), "Petrotec");

  Operator technician([&] { ConfigureDeviceSettings(kPetrotecType, info); });
  EXPECT_EQ(technician.Title(), "TPA Petrotec");
  // The layout choice applies to receipts printed by the till, so it is disabled while
  // PRINT_RECEIPT is 1 and comes alive as soon as POS only is chosen, before OK.
  EXPECT_FALSE(technician.Find("Full Layout Receipt")->enabled()) << "the terminal prints";
  technician.Press("Print receipt").Choose("POS only");
  EXPECT_TRUE(technician.Find("Full Layout Receipt")->enabled());
  // One press turns the default 0 into 1.
  technician.Press("Show Acknowledge");
  technician.Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 0);
  EXPECT_EQ(info.GetInt("SHOW_CLOSE_OPEN_ACK"), 1);

  Operator other([&] { ConfigureDeviceSettings(kPetrotecType, info); });
  other.Press("Print receipt").Choose("TPA and POS");
  other.Press("Cancel");
  EXPECT_TRUE(other.Finished());
  // The choice made before Cancel is dropped, and the 0 stored by the first window remains.
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 0);
}

}  // namespace
