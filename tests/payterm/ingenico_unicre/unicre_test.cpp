#include "payterm/ingenico_unicre/unicre.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "payterm/ingenico_unicre/unicre_receipts.h"
#include "payterm/sibs_terminal_on_a_pipe.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"

namespace {

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::SizeIs;

using Reply = EpayReplySeen;

using namespace sibs_terminal;

constexpr int kSystemPrinter = 2;

// The 16-character operator message of a refusal that names its own code in characters 13-15.
std::string OwnCode(std::string_view shown, std::string_view code) {
  std::string message(shown);
  message.resize(13, '\0');
  return message + std::string(code);
}

// A purchase answer for 12.34 paid with kCard, expiring 12/2026.
std::string Purchase(std::string_view response = "000", char receipt = '1',
                     std::string_view message = "APROVADA", std::string_view code = "P051") {
  return std::string(code) + "00" + receipt + "123" + std::string(response) +
         Padded(std::string(message), 16) + Padded("RESTAURANTE GASTREL", 24) +
         Padded("RUA DO CAIS 12 LISBOA", 24) + Padded("123456789", 15) + Padded("87654321", 15) +
         "291226213005" + std::string(kCard) + Padded("VISA", 16) + Padded("JOAO SILVA", 26) +
         "2612" + "004711" + "000000123456" + "A1B2C3" + "000000001234" + Padded("", 26);
}

// The common part of an answer of another kind, then what it carries after it.
std::string Other(std::string_view code, std::string_view response = "000", char receipt = '1',
                  std::string_view rest = {}) {
  return std::string(code) + "00" + receipt + "123" + std::string(response) + Padded("", 16) +
         std::string(rest);
}

std::string Status(std::string_view code = "000") {
  return "M000" + std::string(code) + Padded("EM SERVICO", 16);
}

class UnicreTerminal : public SibsTerminalOnAPipe<Device0b090001> {
 protected:
  static constexpr int kTimeOutSeconds = 30;

  UnicreTerminal() {
    static_cast<void>(DetailedDeviceLog());
    Start();
  }

  void Start(const std::vector<std::pair<std::string, int>>& keys = {}) {
    DriverInfo settings("0B090001");
    settings.SetInt("TIME_OUT", kTimeOutSeconds);
    for (const auto& [key, value] : keys) settings.SetInt(key, value);
    auto driver = std::make_shared<Device0b090001>();
    driver->settings = settings;
    driver->dev_id = kUnicreType;
    Connect(driver);
    PollFor(10);
    DiscardQueuedMessages();
  }

  // The status is asked and the terminal is ready: the request goes out.
  void Ready() {
    EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest));
    Exchange(Status());
  }
};

const std::string kPurchaseOf1234 = "P051001[0-9]{3}02978200001234";

TEST_F(UnicreTerminal, EveryPurchaseAsksTheStatusAndIsPaidOnlyOnItsAcceptance) {
  for (int id = 1; id <= 2; ++id) {
    Submit(id, 12.34);
    PollFor(10);
    Ready();
    EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex(kPurchaseOf1234))) << id;
    Acknowledge();
    PollFor(1000);
    EXPECT_THAT(replies, SizeIs(id - 1)) << "an acknowledged request is not yet a payment";
    Answer(Purchase());
    EXPECT_THAT(SentMessages(), ElementsAre(kAck));
  }
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Operation process successfully"},
                                   Reply{2, 1, 1, 12.34, "Operation process successfully"}));
  EXPECT_EQ(reply_headers[0], "gsfo>epay");
  EXPECT_FALSE(terminal->operation_running());
}

TEST_F(UnicreTerminal, ARefusalIsToldByTheHostsOrTheConnectionsOwnCode) {
  struct Case {
    std::string response;
    std::string message;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"009", OwnCode("DECLINED", "116"), "Insufficient funds"},
      {"009", OwnCode("DECLINED", "208"), "Card lost, capture card"},
      {"009", OwnCode("DECLINED", "101"), "Refused by Host 101"},
      {"009", OwnCode("DECLINED", "777"), "Refused by Host"},
      // Its characters 13 to 15 are the text's own.
      {"008", "CONNECTION ERROR", "Connection Error"},
      {"006", "CANCELADO", "Cancelled by the operator or client"},
      {"004", "", "Not open M000"},
      {"077", "", "Unknown error"},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    replies.clear();
    Submit(++id, 12.34);
    PollFor(10);
    Ready();
    SentMessages();
    Exchange(Purchase(c.response, '1', c.message));
    EXPECT_THAT(replies, ElementsAre(Reply{id, 1, 0, 12.34, c.reason}));
    EXPECT_FALSE(terminal->operation_running());
    SentMessages();
  }
}

// A status that is not ready, or a message of no known kind, fails the operation with its code's
// text at once.
TEST_F(UnicreTerminal, AStatusThatIsNotReadyFailsTheOperationWithItsText) {
  for (const auto& [answer, reason] :
       std::vector<std::pair<std::string, std::string>>{{Status("005"), "Terminal busy"},
                                                        {"X999007",
                                                         "Currency code is different from "
                                                         "the terminal's currency"}}) {
    SCOPED_TRACE(answer);
    replies.clear();
    Submit(1, 3.00);
    PollFor(10);
    SentMessages();
    Exchange(answer);
    EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, reason}));
    EXPECT_THAT(SentMessages(), ElementsAre(kAck)) << "nothing goes out after it";
    EXPECT_FALSE(terminal->operation_running());
  }
}

TEST_F(UnicreTerminal, ATerminalThatStaysSilentOrRefusesEveryAttemptFailsTheOperation) {
  struct Case {
    std::string name;
    bool status_answered;  // The status went through; the purchase gets the answers below.
    std::string answer;    // To each of the three attempts.
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{
           {"silent", false, "", "Terminal is not responding"},
           {"NAK", false, "\x15", "Terminal Period Close"},
           {"silent after the status", true, "", "Terminal Period Close"},
       }) {
    SCOPED_TRACE(c.name);
    replies.clear();
    Start();
    Submit(3, 5.00);
    PollFor(10);
    std::string sent = std::string(kStatusRequest);
    if (c.status_answered) {
      Ready();
      SentMessages();
      sent = "P051001[0-9]{3}02978200000500";
      TerminalSends("\x15");
      PollFor(20);
    }
    for (int attempt = c.status_answered ? 1 : 0; attempt < 3; ++attempt) {
      EXPECT_THAT(SentMessages(), ElementsAre(MatchesRegex(sent))) << attempt;
      TerminalSends(c.answer);
      // A NAK has the request sent again at once; silence after 4 s.
      PollFor(c.answer.empty() ? 4100 : 20);
    }
    EXPECT_THAT(SentMessages(), IsEmpty()) << "no fourth attempt";
    EXPECT_THAT(replies, ElementsAre(Reply{3, 1, 0, 0, c.reason}));
    EXPECT_FALSE(terminal->operation_running());
  }
}

TEST_F(UnicreTerminal, NoticesAreShownAndEachStartsTheWaitAgain) {
  Submit(1, 12.34);
  PollFor(10);
  Ready();
  SentMessages();
  Acknowledge();
  for (const char* notice : {"INSIRA CARTAO", "PIN"}) {
    PollFor((kTimeOutSeconds - 5) * 1000);
    Answer("M001000" + std::string(notice));
    EXPECT_THAT(SentMessages(), ElementsAre(kAck));
    EXPECT_THAT(Queued(), ElementsAre(notice));
  }
  PollFor((kTimeOutSeconds - 5) * 1000);
  EXPECT_THAT(replies, IsEmpty());
  Answer(Purchase());
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Operation process successfully"}));
}

TEST_F(UnicreTerminal, OnlyAPurchaseWithoutAnswerAsksWhetherToCloseTheTable) {
  for (const bool close : {true, false}) {
    replies.clear();
    Submit(4, 8.00);
    PollFor(10);
    Ready();
    SentMessages();
    Acknowledge();
    PollFor(kTimeOutSeconds * 1000 - 100);
    clock.AdvanceMs(200);
    Operator cashier([&] { terminal->Poll(); });
    EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
    cashier.Press(close ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    EXPECT_THAT(replies, ElementsAre(Reply{4, 1, close, 8.0, "Communication Timeout"}));
    PollFor(10);
  }
  // A reconciliation fails: Yes would have told an unanswered one as done.
  replies.clear();
  Submit(PeriodRequest(5, epay::kClosePeriod));
  PollFor(10);
  Ready();
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P001001[0-9]{3}029782")));
  Acknowledge();
  PollFor(kTimeOutSeconds * 1000 + 100);
  EXPECT_THAT(replies, ElementsAre(Reply{5, 1, 0, 0, "Communication Timeout"}));
  EXPECT_FALSE(terminal->operation_running());
}

TEST_F(UnicreTerminal, FramesOutOfTurnOrSpoiltAreRefusedAndTheLogHoldsNoCardNumber) {
  Answer(Status());
  EXPECT_THAT(SentMessages(), ElementsAre(kNak)) << "nothing awaited";
  Submit(1, 12.34);
  PollFor(10);
  SentMessages();
  Acknowledge();
  std::string spoilt = Frame(Status());
  spoilt.back() ^= 0x01;
  TerminalSends(spoilt);
  PollFor(10);
  Answer("");
  EXPECT_THAT(SentMessages(), ElementsAre(kNak)) << "an empty answer is neither taken nor refused";
  Answer(Status());
  SentMessages();
  Exchange(Purchase());
  EXPECT_THAT(replies, SizeIs(1));
  const std::vector<std::string>& log = DetailedDeviceLog();
  EXPECT_THAT(log, Contains(HasSubstr("LCR error --> NAK")));
  EXPECT_THAT(log, Contains(HasSubstr("busy --> NAK")));
  EXPECT_THAT(log, Contains(AllOf(HasSubstr("<-- ["), HasSubstr("291226213005************1234"))));
  for (const std::string& line : log) EXPECT_THAT(line, Not(HasSubstr(std::string(kCard))));
}

TEST_F(UnicreTerminal, APortThatIsNotReadyEndsTheOperation) {
  Submit(1, 2.00);
  PollFor(10);
  terminal->state = device_state::kLineError | device_state::kCauseNotReady;
  PollFor(10);
  EXPECT_THAT(
      replies,
      ElementsAre(Reply{1, 1, 0, 0,
                        "Terminal not ready. Verify terminal configurations and try again later"}));
  EXPECT_EQ(terminal->state, device_state::kReported | device_state::kCauseNotReady);
  Submit(2, 2.00);
  EXPECT_THAT(replies.back(), (Reply{2, 1, 0, 0, "Terminal busy. Try again later"}));
  terminal->state = device_state::kReady;
  PollFor(20);
  SentMessages();
  Submit(3, 2.00);
  PollFor(10);
  EXPECT_THAT(SentMessages(), ElementsAre(kStatusRequest));
}

TEST_F(UnicreTerminal, ARequestWhileAnOperationRunsIsRefusedAndAnOpeningStartsNothing) {
  Submit(PeriodRequest(1, epay::kOpenPeriod));
  PollFor(10);
  EXPECT_THAT(SentMessages(), IsEmpty());
  EXPECT_FALSE(terminal->operation_running());
  Submit(2, 9.00);
  PollFor(10);
  Submit(3, 3.00);
  EXPECT_THAT(replies, ElementsAre(Reply{3, 1, 0, 0, "Terminal busy. Try again later"}));
  EXPECT_EQ(terminal->CancelEpayRequest("epay", 2), 0);
  EXPECT_FALSE(terminal->operation_running());
}

class UnicreReceipts : public UnicreTerminal {
 protected:
  UnicreReceipts() {
    ConfigureTwoPrinters(site);
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kSystemPrinter));
  }

  std::vector<std::vector<std::string>> Printed() const {
    return SpooledJobs(site, kSystemPrinter);
  }
};

TEST_F(UnicreReceipts, AnAcceptedPurchaseLeftToThePointOfSalePrintsTwoCopies) {
  Start({{"PRINT_RECEIPT", 4}});
  Submit(1, 12.34);
  PollFor(10);
  Ready();
  EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P051004[0-9]{3}02978200001234")));
  Exchange(Purchase("000", '4'));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Operation process successfully"}));
  const auto jobs = Printed();
  ASSERT_THAT(jobs, SizeIs(2));
  EXPECT_EQ(jobs[0], jobs[1]);
  for (const char* line :
       {"RESTAURANTE GASTREL", "COMPRA", "ID COMERCIANTE:123456789", "ID TERMINAL:87654321",
        "29/12/26 21:30:05 GMT", "************1234", "VISA", "JOAO SILVA", "VALIDADE: 26/12",
        "AUDIT NO:         004711", "REF NO:     000000123456"}) {
    EXPECT_TRUE(JobHas(jobs[0], line)) << line;
  }
  EXPECT_THAT(jobs[0], Contains(AllOf(HasSubstr("TOTAL"), EndsWith("12.34"))));
  EXPECT_FALSE(JobHas(jobs[0], "Assinatura")) << "no signature line, no currency of the card";
  for (const std::string& line : jobs[0]) EXPECT_THAT(line, Not(HasSubstr(std::string(kCard))));
}

// A payment in the card's currency carries its fields after the signature line.
TEST_F(UnicreReceipts, APurchaseInTheCardsCurrencyPrintsItsRateAndDisclaimer) {
  std::string answer = Purchase("000", '4');
  answer.resize(answer.size() - 26);  // Without a signature line.
  answer[4] = '1';
  answer += std::string("000000000012345678") + "00000000000777" + "000000001000" + "001" + "GBP" +
            "00000115" + "000000000020" + "0250" + "000000000990" + "AVISO LINHA 1\nLINHA 2";
  const UnicrePurchase purchase = ReadUnicrePurchase(answer);
  EXPECT_EQ(purchase.signatureLine, "") << "the digits after it are the next fields'";
  EXPECT_EQ(purchase.exchangeRateForeignCurrency, "GBP");
  const std::vector<std::string> job = UnicrePurchaseReceipt(purchase).RenderTextLines();
  for (const char* line : {"000000000012345678", "001 GBP=  1.15EUR", "MARK-UP : 2.50%",
                           "Assinatura", "AVISO LINHA 1", "LINHA 2"}) {
    EXPECT_THAT(job, Contains(HasSubstr(line))) << line;
  }
  EXPECT_THAT(job, Contains(AllOf(HasSubstr("GBP"), EndsWith("9.90"))));
}

TEST_F(UnicreReceipts, TheReconciliationAndTheLastReceiptArePrintedOnce) {
  std::string reconciliation = Other("P001", "000", '4');
  reconciliation += Padded("RESTAURANTE GASTREL", 24) + Padded("LISBOA", 24) +
                    Padded("123456789", 15) + Padded("87654321", 15) + "291226213005" + "004711" +
                    "000000123456" + "EUR" + "00003" + "000000001500" + "000000000010";
  reconciliation.resize(280, '0');
  reconciliation += "000000004321";
  const std::vector<std::string> report =
      UnicreReconciliationReport(reconciliation).RenderTextLines();
  for (const char* line :
       {"CONSULTA DE MOVIMENTOS", "ID TERMINAL:87654321", "Moeda Reconc.:       EUR",
        "N.Payment Credit:", "                   00003", "15.00", "43.21"}) {
    EXPECT_THAT(report, Contains(HasSubstr(line))) << line;
  }

  std::string last = Other("P099", "000", '4');
  last.resize(107, ' ');
  last += "\x1b\x17TALAO\rCARTAO 4111111111111234\r\x1b\x1aTOTAL 5,00";
  const std::vector<std::string> receipt = UnicreLastReceipt(last).RenderTextLines();
  ASSERT_THAT(receipt, SizeIs(3));
  EXPECT_EQ(receipt[0], "                 TALAO") << "centred, without its escape pair";
  EXPECT_THAT(receipt[1], HasSubstr("************1234"));
  EXPECT_EQ(StrTrim(receipt[2]), "TOTAL 5,00");

  Start({{"PRINT_RECEIPT", 4}});
  Submit(PeriodRequest(1, epay::kClosePeriod));
  PollFor(10);
  Ready();
  SentMessages();
  Exchange(reconciliation);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 0, "Operation process successfully"}));
  ASSERT_THAT(Printed(), SizeIs(1));
  EXPECT_TRUE(JobHas(Printed()[0], "CONSULTA DE MOVIMENTOS"));
}

TEST_F(UnicreTerminal, TheMenuPrintsTheLastReceiptAndShowsWhatTheTerminalSays) {
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  EXPECT_EQ(cashier.Title(), "Ingenico");
  cashier.Press("Print Last Receipt");
  EXPECT_TRUE(cashier.Shows("Print Last Receipt..."));
  cashier.Do([&] {
    PollFor(10);
    Ready();
    EXPECT_THAT(SentMessages(), ElementsAre(kAck, MatchesRegex("P099001[0-9]{3}02")));
    Exchange(Other("P099", "000", '1'));
    SentMessages();
  });
  EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
  EXPECT_THAT(Queued(), ElementsAre("Operation process successfully"));
  EXPECT_THAT(replies, IsEmpty());

  // A reconciliation that times out is told, not asked about.
  Operator again([&] { terminal->ShowOperatorMenu(); });
  again.Press("Print Reconciliation");
  again.Do([&] {
    PollFor(10);
    Ready();
    Acknowledge();
    PollFor(kTimeOutSeconds * 1000 + 100);
  });
  EXPECT_TRUE(again.Finished()) << again.Sees();
  EXPECT_THAT(Queued(), ElementsAre("Communication Timeout"));

  Submit(1, 2.00);
  PollFor(10);
  Operator late([&] { terminal->ShowOperatorMenu(); });
  late.Press("Refund");
  EXPECT_TRUE(late.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Terminal busy. Try again later"));
}

TEST_F(UnicreTerminal, ARefundCarriesItsAuditAndAuthorisationAndWhenItWasPaid) {
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  cashier.Press("Refund");
  EXPECT_EQ(cashier.Title(), "Electronic Refund (TPA)");
  cashier.Press("Amount").Type("5").PressKey(key::kEnter);
  cashier.Press("Authorisation Number").Type("123").PressKey(key::kEnter);
  cashier.Press("Date").Type("131226").PressKey(key::kEnter);
  cashier.Press("Time").Type("140509").PressKey(key::kEnter);
  EXPECT_FALSE(cashier.Find("Ok")->enabled()) << "no audit number yet";
  cashier.Press("Audit Number").Type("4567").PressKey(key::kEnter);
  ASSERT_TRUE(cashier.Find("Ok")->enabled());
  cashier.Press("Ok");
  EXPECT_TRUE(cashier.Shows("Refund..."));
  cashier.Do([&] {
    PollFor(10);
    Ready();
    const std::vector<std::string> sent = SentMessages();
    ASSERT_THAT(sent, SizeIs(2));
    EXPECT_THAT(sent[1], MatchesRegex("P061001[0-9]{3}029782"
                                      "00000500"
                                      "004567000123"
                                      "261213140509"));
    EXPECT_THAT(sent[1], SizeIs(48));
    Exchange(Other("P061", "000", '1'));
  });
  EXPECT_TRUE(cashier.Finished());
  EXPECT_THAT(Queued(), ElementsAre("Operation process successfully"));

  // Asked for by a request and cancelled: the requester hears of it.
  Operator other([&] { Submit(PeriodRequest(8, epay::kRefund)); });
  other.Press("Cancel");
  EXPECT_TRUE(other.Finished());
  EXPECT_THAT(replies, ElementsAre(Reply{8, 1, 0, 0, "Operator canceled electronic refund"}));
  EXPECT_FALSE(terminal->operation_running());
}

TEST_F(UnicreReceipts, AnAcceptedRefundPrintsTwoEmptyDocuments) {
  Start({{"PRINT_RECEIPT", 4}});
  Operator cashier([&] { terminal->ShowOperatorMenu(); });
  cashier.Press("Refund");
  cashier.Press("Amount").Type("5").PressKey(key::kEnter);
  cashier.Press("Authorisation Number").Type("1").PressKey(key::kEnter);
  cashier.Press("Audit Number").Type("2").PressKey(key::kEnter);
  cashier.Press("Date").Type("13122026").PressKey(key::kEnter);
  cashier.Press("Time").Type("140509").PressKey(key::kEnter);
  cashier.Press("Ok");
  cashier.Do([&] {
    PollFor(10);
    Ready();
    EXPECT_THAT(SentMessages(), ElementsAre(kAck, EndsWith("261213140509")))
        << "the year's last two digits of a four-digit year";
    Exchange(Other("P061", "000", '4'));
  });
  EXPECT_TRUE(cashier.Finished());
  const auto jobs = Printed();
  ASSERT_THAT(jobs, SizeIs(2));
  EXPECT_THAT(jobs[0], IsEmpty());
}

TEST_F(UnicreTerminal, ANewTerminalHasTheDefaultsAndItsWindowKeepsItsRules) {
  DriverInfo info = NewDeviceRecord(kUnicreType, kUnicreType, 1);
  for (const auto& [key, value] :
       std::vector<std::pair<std::string, int>>{{"TIME_OUT", 240},
                                                {"PRINT_RECEIPT", 1},
                                                {"SHOW_CLOSE_OPEN_ACK", 0},
                                                {"FULL_RECEIPT", 1},
                                                {"AUTO_REFUND", 0}}) {
    EXPECT_EQ(info.GetInt(key), value) << key;
  }
  EXPECT_EQ(info.GetText("NAME"), "Ingenico Unicre");

  Operator technician([&] { ConfigureDeviceSettings(kUnicreType, info); });
  EXPECT_EQ(technician.Title(), "TPA Ingenico Unicre");
  EXPECT_FALSE(technician.Find("Full Layout Receipt")->enabled()) << "the terminal prints";
  technician.Press("Print receipt").Choose("POS only");
  EXPECT_TRUE(technician.Find("Full Layout Receipt")->enabled());
  technician.Press("Automatic Refund");
  technician.Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 4);
  EXPECT_EQ(info.GetInt("AUTO_REFUND"), 1);

  Operator other([&] { ConfigureDeviceSettings(kUnicreType, info); });
  other.Press("Print receipt").Choose("TPA and POS");
  other.Press("Cancel");
  EXPECT_TRUE(other.Finished());
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 4);
}

// Random bytes and frames at the driver: it never answers an operation twice, nor leaves one
// open, and no card number reaches the log.
TEST_F(UnicreTerminal, RandomFramesNeverGiveASecondReplyNorLeaveAnOperationOpen) {
  constexpr int kLongTimeOut = 600;
  Start({{"TIME_OUT", kLongTimeOut}, {"PRINT_RECEIPT", 4}});
  std::string dcc = Purchase("000", '4', "APROVADA", "P155");
  dcc[4] = '1';
  dcc[5] = '1';
  const std::vector<std::string> answers = {Status(),
                                            Status(),
                                            Status("004"),
                                            Purchase(),
                                            Purchase("000", '4'),
                                            dcc,
                                            Purchase("009", '1', OwnCode("DECLINED", "116")),
                                            Other("P001", "000", '4'),
                                            Other("P001", "005", '4'),
                                            "M001000PIN",
                                            "X1",
                                            ""};
  const std::vector<std::string> commands = {std::string(epay::kPay),
                                             std::string(epay::kClosePeriod)};
  PlayRandomFrames(140, answers, commands, kLongTimeOut);
}

}  // namespace
