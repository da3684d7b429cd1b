/*
 * Checks the driver of the GFI card terminal at two levels: alone on a pipe, where the test writes
 * the terminal's bytes and moves the clock, and within the closing of a table over a loopback
 * connection. A purchase goes out as a framed GS06 message, the terminal acknowledges it with 0x06
 * and later sends a framed result, which the driver acknowledges in turn. The requester hears the
 * outcome from that result, from failed attempts, from a time-out or from a stop. Frame() uses the
 * driver's own DleFrame, so the first payment test spells the bytes out as a check on it.
 */
#include "payterm/gfi/gfi.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "devices/device_drivers.h"
#include "devices/device_settings_dialog.h"
#include "payterm/terminal_on_a_pipe.h"
#include "printing/print_job_send.h"
#include "support/cash_site.h"
#include "support/closing_fixture.h"
#include "support/operator.h"
#include "support/scripted_peer.h"
#include "tabledb/config_keys.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

using Reply = EpayReplySeen;

// Stored as IMPSIS, and the printer whose spooled jobs the receipt tests read.
constexpr int kSystemPrinter = 2;

// A purchase reply: the result, the message id, the terminal's text at 8 and the receipt at 65.
std::string PurchaseReply(std::string_view result, std::string_view text = {},
                          std::string_view receipt = {}) {
  // Two characters of result, four of GS06 and two spaces bring the text to offset 8.
  std::string reply = std::string(result) + "GS06  " + std::string(text);
  // Fills up to offset 65, where the receipt starts. A text of more than 57 characters would be
  // cut here.
  reply.resize(65, ' ');
  return reply + std::string(receipt);
}

// A status reply, with the status byte at 18.
std::string StatusReply(std::string_view result, bool ready) {
  std::string reply = std::string(result) + "GS12";
  reply.resize(18, ' ');
  // The status is added as a single char, so that the zero byte for not ready becomes part of the
  // string; as a text literal it would add nothing.
  return reply + (ready ? '\x01' : '\x00');
}

// The frame is 10 02, the message, 10 03 and a check byte, which is the XOR of what follows the
// opening pair, the closing 10 03 included.
std::string Frame(std::string_view message) { return std::string(AsText(DleFrame(message))); }

// The amount is eight digits of cents, so 12.34 is 00001234. The byte before it repeats the
// PRINT_RECEIPT setting: 2 by default, 1 where the point of sale prints.
std::string Purchase(std::string_view cents, char print_receipt = '\x02') {
  return std::string("GS06\x02") + print_receipt + std::string(cents);
}
const std::string kStatusRequest = "GS12\x01";

// Runs the driver on a pipe with a clock that the test moves. Tests usually go from PaymentTaken()
// to Answer(), and read the bytes sent and the replies collected in between.
class GfiTerminal : public TerminalOnAPipe<Device0b040001> {
 protected:
  static constexpr int kTimeOutSeconds = 30;

  GfiTerminal() { Start(); }

  // Puts a new driver on the pipe, so that a test can begin each of its cases afresh. Replies
  // collected so far are kept; tests that count them per case clear them first.
  void Start(int print_receipt = 2, int time_out = kTimeOutSeconds) {
    DriverInfo settings("0B040001");
    settings.SetInt("TIME_OUT", time_out);
    settings.SetInt("PRINT_RECEIPT", print_receipt);
    auto driver = std::make_shared<Device0b040001>();
    // The settings are filled in before the driver is connected, so that it starts with them.
    driver->settings = settings;
    Connect(driver);
    PollFor(10);  // The protocol machine leaves its start.
    // What the start queued is dropped, so that a test sees the messages of its own payment.
    DiscardQueuedMessages();
  }

  // A payment whose request frame the terminal has taken.
  void PaymentTaken(int id, double value) {
    Submit(id, value);
    PollFor(10);
    // Reading the sent bytes also empties them, so later checks see what follows the request and
    // not the request itself.
    Sent();
    TerminalSends("\x06");
    PollFor(10);
  }

  // Sends the reply in a correct frame and polls long enough for the driver to take it. Broken
  // frames are sent with TerminalSends() instead.
  void Answer(std::string_view reply) {
    TerminalAnswers(reply);
    PollFor(10);
  }
};

TEST_F(GfiTerminal, APaymentSendsItsCentsAndIsPaidOnlyOnTheTerminalsAcceptance) {
  Submit(1, 12.34);
  PollFor(10);
  // The literal is split before the digits because a hex escape takes all hex digits that follow:
  // \x02 joined to 00001234 would be read as one character.
  const std::string body =
      "GS06\x02\x02"
      "00001234\x10\x03";
  char check = 0;
  // The sum runs over the closing 10 03 too, but not over the opening 10 02, which is added
  // afterwards.
  for (const char c : body) check ^= c;
  EXPECT_EQ(Sent(), "\x10\x02" + body + check);
  EXPECT_TRUE(terminal->operation_running());

  TerminalSends("\x06");
  PollFor(1000);
  EXPECT_THAT(replies, IsEmpty()) << "an acknowledged request is not yet a payment";

  TerminalAnswers(PurchaseReply("00"));
  // A single poll has to do both, acknowledge the result and answer the requester.
  terminal->Poll();
  EXPECT_EQ(Sent(), "\x06") << "acknowledged at once";
  // A Reply starts with the request id; its third value is 1 for paid and 0 for unpaid, followed
  // by the amount and the reason.
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Successful payment"}));
  EXPECT_EQ(reply_headers[0], "gsfo>epay");
  EXPECT_FALSE(terminal->operation_running());
}

// Whatever the terminal does, the requester hears exactly once, and only an acceptance pays.
TEST_F(GfiTerminal, EveryWayAPurchaseEndsGivesExactlyOneReply) {
  struct Case {
    std::string name;
    std::function<void()> terminal;
    Reply reply;
  };
  // Result 90 pays like 00, since the card has been charged. A refusal with 75 passes on the
  // terminal's text, 71 has a fixed text of the driver's, and a code it does not know gives a
  // general one.
  const std::vector<Case> cases = {
      {"accepts", [this] { Answer(PurchaseReply("00")); }, {1, 1, 1, 25, "Successful payment"}},
      {"charges the card but has no receipt",
       [this] { Answer(PurchaseReply("90")); },
       {1, 1, 1, 25, "Successful payment"}},
      {"is refused by the network",
       [this] { Answer(PurchaseReply("75", "CARTAO RECUSADO")); },
       {1, 1, 0, 0, "CARTAO RECUSADO"}},
      {"is cancelled at the terminal",
       [this] { Answer(PurchaseReply("71")); },
       {1, 1, 0, 0, "Cancelled by the operator, client or POS"}},
      {"fails with a code of its own",
       [this] { Answer(PurchaseReply("Q7")); },
       {1, 1, 0, 0, "Unknown error"}},
      {"answers that its status is wrong",
       [this] {
         // A status reply starts a pause of about five seconds, so six are let pass before the
         // outcome is checked.
         Answer(StatusReply("72", true));
         PollFor(6000);
       },
       {1, 1, 0, 0, "Anomaly in communications"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    replies.clear();
    Start();
    PaymentTaken(1, 25.00);
    c.terminal();
    // One more second, in which a second reply would show up.
    PollFor(1000);
    EXPECT_THAT(replies, ElementsAre(c.reply));
    EXPECT_FALSE(terminal->operation_running());
    // The till is usable again: the next payment goes out.
    Sent();
    // A driver still busy with the first purchase would refuse this one, so the frame going out
    // proves that it was let go.
    Submit(2, 1.00);
    PollFor(10);
    EXPECT_EQ(Sent(), Frame(Purchase("00000100")));
  }
}

TEST_F(GfiTerminal, ATerminalThatNeverAcknowledgesIsNotRespondingAndOneThatRefusesIsClosed) {
  struct Case {
    std::string name;
    std::string answer;  // To each of the three attempts.
    std::string reason;
  };
  for (const Case& c : std::vector<Case>{
           {"silent", "", "Terminal is not responding"},
           {"garbage", "\x10\x02garbage\x10\x03\x7f zz\x10", "Terminal is not responding"},
           {"NAK", "\x15", "Terminal Period Close"}}) {
    SCOPED_TRACE(c.name);
    replies.clear();
    Start();
    Submit(3, 5.00);
    PollFor(10);
    for (int attempt = 0; attempt < 3; ++attempt) {
      // A substring is enough, because after garbage the NAK for the bad frame stands before the
      // repeated request.
      EXPECT_THAT(Sent(), HasSubstr(Frame(Purchase("00000500")))) << attempt;
      TerminalSends(c.answer);
      // A NAK has the request sent again at once; silence after 2 s.
      PollFor(c.answer == "\x15" ? 10 : 2100);
    }
    // After the third garbled answer the NAK for it is still sent, but no further request.
    EXPECT_EQ(Sent(), c.name == "garbage" ? "\x15" : "") << "no fourth attempt";
    // A NAK shows that the terminal is there and refuses, so its reason differs from that for
    // silence or garbage.
    EXPECT_THAT(replies, ElementsAre(Reply{3, 1, 0, 0, c.reason}));
    EXPECT_FALSE(terminal->operation_running());
  }
}

TEST_F(GfiTerminal, APurchaseWithoutReplyAsksWhetherToCloseTheTableOnce) {
  for (const bool close : {true, false}) {
    replies.clear();
    Start();
    PaymentTaken(4, 8.00);
    // Stops just short of the 30 s, to show that nothing is asked or answered before they are
    // over.
    PollFor(kTimeOutSeconds * 1000 - 100);
    EXPECT_THAT(replies, IsEmpty());
    // The clock moves on without a poll, so that the poll which finds the time-out runs under the
    // Operator. That poll waits for the answer to the question and would otherwise block the test.
    clock.AdvanceMs(200);
    Operator cashier([&] { terminal->Poll(); });
    EXPECT_TRUE(cashier.Shows("Communication Timeout. Do you want to close table?"));
    // Other polls while the question waits ask nothing more, and answer nothing.
    cashier.Do([&] { PollFor(100); });
    EXPECT_THAT(replies, IsEmpty());
    cashier.Press(close ? "Yes" : "No");
    EXPECT_TRUE(cashier.Finished());
    // Yes pays the full 8.00 without any result from the terminal. The reason stays the time-out
    // in both cases, so the reply still tells how the payment came about.
    EXPECT_THAT(replies, ElementsAre(Reply{4, 1, close, close ? 8.0 : 0, "Communication Timeout"}));
    EXPECT_FALSE(terminal->operation_running());
  }
}

// A line dropped in the middle of an answer leaves half a frame: the next purchase's
// acknowledgement is not taken into it.
TEST_F(GfiTerminal, AnAnswerCutInTheMiddleLeavesTheNextPurchaseItsAcknowledgement) {
  PaymentTaken(1, 5.00);
  const std::string reply = Frame(PurchaseReply("00"));
  // Half of the frame has its opening 10 02 but no closing 10 03, so the reader is left waiting
  // for the rest.
  TerminalSends(reply.substr(0, reply.size() / 2));
  PollFor(kTimeOutSeconds * 1000 - 100);
  clock.AdvanceMs(200);
  Operator cashier([&] { terminal->Poll(); });
  cashier.Press("No");
  ASSERT_TRUE(cashier.Finished());
  ASSERT_THAT(replies, SizeIs(1));

  // The 0x06 sent in here is the byte at stake: swallowed by the old half frame, it would leave
  // the second purchase unacknowledged.
  PaymentTaken(2, 6.00);
  Answer(PurchaseReply("00"));
  ASSERT_THAT(replies, SizeIs(2));
  EXPECT_EQ(replies[1], (Reply{2, 1, 1, 6.00, "Successful payment"}));
}

TEST_F(GfiTerminal, ARequestWhileAPurchaseRunsIsRefusedAndACancelAbandonsThePurchase) {
  PaymentTaken(5, 9.00);
  // Refused at once, without a poll, and the purchase with id 5 goes on.
  Submit(6, 3.00);
  EXPECT_THAT(replies, ElementsAre(Reply{6, 1, 0, 0, "Terminal busy. Try again later"}));
  EXPECT_TRUE(terminal->operation_running());

  // The cancelled purchase gets no reply: the list still holds the single refusal of id 6
  // afterwards.
  EXPECT_EQ(terminal->CancelEpayRequest("epay", 5), 0);
  EXPECT_FALSE(terminal->operation_running());
  // The late answer is no longer awaited: refused, and heard by nobody.
  Answer(PurchaseReply("00"));
  EXPECT_EQ(Sent(), "\x15");
  EXPECT_THAT(replies, SizeIs(1));

  // The late answer must not have left anything behind that spoils a new purchase.
  PaymentTaken(7, 2.00);
  Answer(PurchaseReply("00"));
  EXPECT_THAT(replies, ElementsAre(replies[0], Reply{7, 1, 1, 2, "Successful payment"}));
}

TEST_F(GfiTerminal, ChipCardNoticesAreShownAndThePurchaseGoesOn) {
  PaymentTaken(1, 4.50);
  // Both notices come as a GS06 result and are acknowledged like one, but they end nothing: the
  // driver goes on waiting for a further result.
  Answer(PurchaseReply("RO"));
  Answer(PurchaseReply("FM"));
  EXPECT_EQ(Sent(), std::string("\x06\x06"));
  EXPECT_THAT(replies, IsEmpty());
  EXPECT_THAT(Queued(),
              ElementsAre("Notice for the operator to remove the client chip card from reader "
                          "when the operation is accepted",
                          "Fallback to magnetic card transaction"));
  Answer(PurchaseReply("00"));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 4.5, "Successful payment"}));
}

// Every 0x10 and 0x03 that the terminal sends goes from the message before its offsets count.
TEST_F(GfiTerminal, TheTerminalsControlBytesLeaveTheMessageBeforeItIsRead) {
  PaymentTaken(1, 4.50);
  std::string reply = PurchaseReply("75", "SALDO\x10 INSUFICIENTE");
  // Two extra bytes after the result push GS06 and the text two places on. Were they left in, the
  // message id would not be found at offset 2, nor the text at 8.
  reply.insert(2, "\x03\x10");
  Answer(reply);
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "SALDO INSUFICIENTE"}));
  EXPECT_EQ(Sent(), "\x06");
  // Neither a message of another id nor one too short is acknowledged or taken.
  PaymentTaken(2, 1.00);
  // GS99 is not the id awaited, and 00G ends before an id of four characters is complete.
  Answer("00GS99");
  Answer("00G");
  // Nothing sent means no NAK either: such a message is passed over and the purchase keeps
  // waiting.
  EXPECT_EQ(Sent(), "");
  EXPECT_TRUE(terminal->operation_running());
}

TEST_F(GfiTerminal, AStatusReplyPausesThePurchaseAndANotReadyTerminalIsAskedUntilItIsReady) {
  PaymentTaken(1, 6.00);
  // Not ready: after the pause the status is asked instead of the purchase.
  std::string not_ready = StatusReply("00", false);
  // The extra byte moves the status from offset 18 to 19. Read too early, offset 18 would hold a
  // space from the padding and not the zero.
  not_ready.insert(10, "\x10");  // Gone before the status byte is looked for.
  Answer(not_ready);
  EXPECT_EQ(Sent(), "\x06");
  // The pause is 5 s: about 4.9 s have passed here with nothing sent, and the next 200 ms bring
  // the request.
  PollFor(4900);
  EXPECT_EQ(Sent(), "");
  PollFor(200);
  EXPECT_EQ(Sent(), Frame(kStatusRequest));
  TerminalSends("\x06");
  PollFor(10);
  // Ready: after the pause the purchase goes again, and is paid.
  Answer(StatusReply("90", true));
  PollFor(5100);
  // The 0x06 acknowledges the status reply, and the same purchase follows it after the pause.
  EXPECT_EQ(Sent(), "\x06" + Frame(Purchase("00000600")));
  TerminalSends("\x06");
  PollFor(10);
  Answer(PurchaseReply("00"));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 6, "Successful payment"}));

  // The terminal stays not ready for the next purchase, which asks the status first; three
  // answers of not ready and the terminal counts as closed.
  Answer(StatusReply("00", false));  // Not awaited now: refused.
  // The first byte belongs to the purchase result, the second is the NAK for the status that
  // nobody awaited.
  EXPECT_EQ(Sent(), "\x06\x15");
  PaymentTaken(2, 1.00);
  Answer(StatusReply("00", false));
  // One answer of not ready before the loop and two within it make the three.
  for (int attempt = 0; attempt < 2; ++attempt) {
    PollFor(5100);
    EXPECT_EQ(Sent(), "\x06" + Frame(kStatusRequest)) << attempt;
    TerminalSends("\x06");
    PollFor(10);
    Answer(StatusReply("00", false));
  }
  PollFor(5100);
  // The first reply is compared with itself, so that the check bears on the one added since.
  EXPECT_THAT(replies, ElementsAre(replies[0], Reply{2, 1, 0, 0, "Terminal Period Close"}));
}

// Adds two printers to the site and makes one of them the system printer, so that the receipts
// printed by the point of sale can be read from its spool.
class GfiReceipt : public GfiTerminal {
 protected:
  GfiReceipt() {
    ConfigureTwoPrinters(site);
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kSystemPrinter));
  }
};

TEST_F(GfiReceipt, ThePointOfSalePrintsTwoCopiesWithTheCardNumberMasked) {
  // With PRINT_RECEIPT at 1 the request tells the terminal to leave the receipt to the point of
  // sale, which is the \x01 expected in the frame.
  Start(1);
  Submit(1, 12.34);
  PollFor(10);
  EXPECT_EQ(Sent(), Frame(Purchase("00001234", '\x01')));
  TerminalSends("\x06");
  PollFor(10);
  // Lines end in CR LF or in LF alone, and a 0x10 stands before EUR; none of these bytes may reach
  // the paper. The literal is split after \x10 because the E of EUR is a hex digit and would join
  // the escape.
  Answer(PurchaseReply("00", "",
                       "COMPRA\r\nVISA 4111111111111234\n\x10"
                       "EUR 12,34\nVISA 4111111111111111 0312\n4111 1111 1111 22\n"));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Successful payment"}));
  // Beside its expiry the number is one run with it, and a short last group is still a card.
  const std::vector<std::string> receipt = {"COMPRA", "VISA ************1234", "EUR 12,34",
                                            "VISA **************** 0312", "**** **** **11 22"};
  // The last four digits of a run stay readable. Beside 0312 those four are the expiry, so the
  // whole card number is hidden; of 4111 1111 1111 22 the digits 11 22 remain. The job is expected
  // twice, once per copy.
  EXPECT_THAT(SpooledJobs(site, kSystemPrinter), ElementsAre(receipt, receipt));
}

TEST_F(GfiReceipt, WhereTheTerminalPrintsNothingPrintsHereNorOnAFailure) {
  // The default setting of 2 leaves printing to the terminal, so the receipt text in its reply is
  // not used.
  PaymentTaken(1, 12.34);
  Answer(PurchaseReply("00", "", "COMPRA\n"));
  // Now the point of sale would print, but the payment is refused, so its receipt is left out as
  // well. The first reply is kept across the restart and checked with the second.
  Start(1);
  PaymentTaken(2, 12.34);
  Answer(PurchaseReply("75", "RECUSADO", "COMPRA\n"));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 1, 12.34, "Successful payment"},
                                   Reply{2, 1, 0, 0, "RECUSADO"}));
  EXPECT_THAT(SpooledJobs(site, kSystemPrinter), IsEmpty());
}

// Random bytes and frames at the driver: it never answers a purchase twice, nor leaves it open.
TEST_F(GfiTerminal, RandomFramesNeverGiveASecondReplyNorLeaveAPurchaseOpen) {
  // A time-out beyond all that the rounds let pass, so that only the end of a round asks.
  constexpr int kLongTimeOut = 600;
  // A round lets at most 30 steps of 6 s pass, 180 s, and then 30 s more with a few short polls,
  // well below the 600 s.
  Start(2, kLongTimeOut);
  // The fixed seed gives the same rounds on each run, so a failing round can be repeated.
  std::mt19937 random(124);
  const std::vector<std::string> answers = {PurchaseReply("00"),
                                            PurchaseReply("75", "NO"),
                                            PurchaseReply("RE"),
                                            PurchaseReply("71"),
                                            StatusReply("00", true),
                                            StatusReply("00", false),
                                            StatusReply("72", true),
                                            "00GS",
                                            "GS06",
                                            "",
                                            std::string("\x10\x03\x10", 3)};
  int paid = 0;
  int unpaid = 0;
  for (int round = 0; round < 150; ++round) {
    replies.clear();
    Submit(round, 1.00);
    // A round ends early once the purchase has its outcome; the bytes after that would meet an
    // idle driver.
    for (int step = 0; step < 30 && terminal->operation_running(); ++step) {
      std::string bytes;
      switch (random() % 5) {
        case 0: bytes = "\x06"; break;
        case 1: bytes = "\x15"; break;
        case 2: bytes = Frame(answers[random() % answers.size()]); break;
        case 3:
          for (int n = random() % 40; n > 0; --n) bytes += static_cast<char>(random() % 256);
          break;
        // Up to 6 s, enough to pass both the 2 s wait for an acknowledgement and the 5 s status
        // pause.
        case 4: clock.AdvanceMs(random() % 6000); break;
      }
      TerminalSends(bytes);
      PollFor(10);
    }
    // Gives repeated requests and status pauses time to run out, so that a purchase still open
    // here is one waiting for its result.
    PollFor(30000);
    if (terminal->operation_running()) {
      // Acknowledged and unanswered: the time-out asks, and the operator says no.
      clock.AdvanceMs(kLongTimeOut * 1000);
      Operator cashier([&] { terminal->Poll(); });
      cashier.Press("No");
    }
    PollFor(6000);  // A status pause ends.
    ASSERT_THAT(replies, SizeIs(1)) << "round " << round;
    EXPECT_EQ(replies[0].id, round);
    (replies[0].reply == 1 ? paid : unpaid) += 1;
    Sent();
    DiscardQueuedMessages();
  }
  // Both outcomes must have occurred, or the rounds would have tried one kind of ending and proved
  // little.
  EXPECT_GT(paid, 0);
  EXPECT_GT(unpaid, 0);
}

TEST_F(GfiTerminal, AStopAnswersTheRunningPurchase) {
  PaymentTaken(1, 3.00);
  // The reply comes from the stop itself, with no poll after it, so the requester is not left
  // waiting for a driver that has gone.
  EXPECT_TRUE(terminal->Stop(false));
  EXPECT_THAT(replies, ElementsAre(Reply{1, 1, 0, 0, "Transaction not completed"}));
  EXPECT_FALSE(terminal->operation_running());
}

// A device site is enough, as the settings window works on the record and no terminal is
// connected.
class GfiSettingsWindow : public DeviceSite {};

TEST_F(GfiSettingsWindow, ANewTerminalHasTheDefaultsAndItsWindowStoresWhatIsChosen) {
  // The defaults come from the new record: a time-out of 240 s, and receipts printed by the
  // terminal.
  DriverInfo info = NewDeviceRecord(0x0B040001, 0x0B040001, 1);
  EXPECT_EQ(info.GetText("NAME"), "GFI");
  EXPECT_EQ(info.GetInt("TIME_OUT"), 240);
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 2);

  Operator technician([&] { ConfigureDeviceSettings(0x0B040001, info); });
  EXPECT_EQ(technician.Title(), "TPA GFI");
  EXPECT_TRUE(technician.Shows("TPA only (Code K8)"));
  // Changes the time-out and leaves the receipt setting alone, so that storing with OK can be seen
  // to keep the other value.
  technician.Press("Timeout (seconds)").Type("90").PressKey(key::kEnter).Press("OK");
  EXPECT_TRUE(technician.Finished());
  EXPECT_EQ(info.GetInt("TIME_OUT"), 90);
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 2);

  Operator other([&] { ConfigureDeviceSettings(0x0B040001, info); });
  other.Press("Print receipt")
      .Choose("POS only (Code KA)")
      .Press("Name")
      .Type("Counter")
      .PressKey(key::kEnter);
  // The name and the receipt choice were both changed in the window, and Cancel keeps both out of
  // the record.
  other.Press("Cancel");
  EXPECT_TRUE(other.Finished());
  EXPECT_EQ(info.GetText("NAME"), "GFI");
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 2);

  Operator third([&] { ConfigureDeviceSettings(0x0B040001, info); });
  // The same choice as before, now stored: POS only is 1, TPA only is 2.
  third.Press("Print receipt").Choose("POS only (Code KA)").Press("OK");
  EXPECT_TRUE(third.Finished());
  EXPECT_EQ(info.GetInt("PRINT_RECEIPT"), 1);
}

}  // namespace

// A table closed with a card, through a GFI terminal at the far end of a loopback connection.
class GfiPayment : public ClosingTest {
 protected:
  static constexpr int kCard = 4;

  GfiPayment() {
    EXPECT_TRUE(
        paymentmethod.Insert({.code = kCard, .name = "Card", .sigla = "CD", .autopay = true}));
    // The member terminal is built before this body runs, so its port is known and can go into the
    // configuration that the drivers then load.
    site.Write(
        "files/data/gtrldrvs.win",
        JoinLines(
            std::vector<std::string>{"[CONNECTIONS]", "0106060001=010B040001", "", "[06060001]",
                                     "DEV_ID=0x06060001", "POSTO=1", "ADDRESS=127.0.0.1",
                                     Format("PORT=%d", terminal.port()), "", "[0B040001]",
                                     "DEV_ID=0x0B040001", "POSTO=1", "TIME_OUT=20", ""},
            "\r\n"));
    InitDeviceDrivers();
  }
  // Closes the drivers while the peer at the other end of the connection still exists.
  ~GfiPayment() override { CloseDeviceDrivers(); }

  // Closes a new table of 4.00 with the card while the terminal plays its part; the operator says
  // no when asked whether to close it all the same. Whether the table was closed.
  bool PayByCard(const std::function<void(Operator&)>& meanwhile = {}) {
    // A new table number for each call, because a table whose payment failed stays open.
    Mesa& table = Ordered(next_table_++, {{kSoup, 1}});
    bool sent = false;
    Operator cashier([&] { sent = Close(table, Record(1), kCard); });
    EXPECT_TRUE(cashier.Shows("Processing electronic payment"));
    if (meanwhile) meanwhile(cashier);
    // 2000 rounds of 50 ms make 100 s, well beyond the 20 s time-out set above, so that a payment
    // ending in the question is seen through to its end.
    for (int n = 0; n < 2000 && !cashier.Finished(); ++n) {
      if (cashier.Shows("Do you want to close table?")) {
        cashier.Press("No");
      } else {
        cashier.LetTimePass(network.clock, 50);
      }
    }
    EXPECT_TRUE(cashier.Finished());
    // The result of the closing and the state of the table have to agree, whatever the terminal
    // did.
    EXPECT_EQ(sent, !table.is_open());
    return !table.is_open();
  }

  // The table holds one soup at 4.00, hence 400 cents.
  const std::string request = Frame(Purchase("00000400"));
  TcpPeer terminal;

 private:
  int next_table_ = 5;
};

TEST_F(GfiPayment, OnlyTheTerminalsAcceptanceClosesTheTable) {
  // Acknowledgement and result arrive in one go, so the driver has to take the frame that directly
  // follows the 0x06.
  terminal.Expect(request).Reply("\x06" + Frame(PurchaseReply("00")));
  EXPECT_TRUE(PayByCard());
  EXPECT_THAT(QueuedTexts(), ElementsAre("Successful payment.|Value used 4.00"));
  ASSERT_THAT(fdocfooter.Rows(), SizeIs(1));
  EXPECT_EQ(fdocfooter.Rows()[0].pay_method, kCard);
  EXPECT_DOUBLE_EQ(fdocfooter.Rows()[0].pay_value, 4.00);
  // One request and one acknowledgement: an accepted purchase is not sent a second time.
  EXPECT_EQ(terminal.received(), request + "\x06");
}

TEST_F(GfiPayment, ARefusedOrCancelledCardLeavesTheTableOpenWithOneAnswer) {
  const struct {
    std::string result;
    std::string text;
    std::string shown;
  } cases[] = {{"75", "CARTAO RECUSADO", "CARTAO RECUSADO.|Transaction not completed"},
               // The terminal's own words are shown, but never the card number in them.
               {"75", "REFUSED CARD 4111111111111111",
                "REFUSED CARD ************1111.|Transaction not completed"},
               {"71", "CARTAO RECUSADO",
                "Cancelled by the operator, client or POS.|Transaction not completed"}};
  for (const auto& [result, text, shown] : cases) {
    SCOPED_TRACE(text);
    // Scripted anew for each case. In the last one the terminal sends a text along with 71, and
    // the driver's own words are shown in its place.
    terminal.Expect(request).Reply("\x06" + Frame(PurchaseReply(result, text)));
    EXPECT_FALSE(PayByCard());
    EXPECT_THAT(QueuedTexts(), ElementsAre(shown));
    EXPECT_THAT(fdocfooter.Rows(), IsEmpty());
  }
}

TEST_F(GfiPayment, ASilentOrGarbledTerminalLeavesTheTableOpenAndTheTillUsable) {
  for (const std::string& answer : {std::string(), std::string("\x10\x02garbage\x10\x03\x7f zz")}) {
    SCOPED_TRACE(answer.empty() ? "silence" : "garbage");
    // The bytes of the previous case are dropped, so that the attempts are counted for this one
    // alone.
    terminal.ClearReceived();
    // Scripted once, so the garbage meets the first attempt and the other two meet silence. That
    // is why a single NAK stands after the first request.
    if (!answer.empty()) terminal.Expect(request).Reply(answer);
    EXPECT_FALSE(PayByCard());
    EXPECT_THAT(QueuedTexts(),
                ElementsAre("Terminal is not responding.|Transaction not completed"));
    // Three attempts, and a NAK for the garbled frame.
    EXPECT_EQ(terminal.received(), request + (answer.empty() ? "" : "\x15") + request + request);
  }
  // Same driver and same peer as in the failed payments, and the next purchase is paid.
  terminal.Expect(request).Reply("\x06" + Frame(PurchaseReply("00")));
  EXPECT_TRUE(PayByCard());
}

TEST_F(GfiPayment, ALineDroppedAfterTheRequestEndsInTheTimeOutQuestion) {
  // Acknowledges the request and sends no result, so the driver waits for one when the line drops.
  terminal.Expect(request).Reply("\x06");
  EXPECT_FALSE(PayByCard([&](Operator& cashier) {
    // Waits up to a second until the acknowledgement has been played. Dropped before it, the line
    // would end in repeated requests and not in the time-out.
    for (int n = 0; n < 20 && terminal.pending_steps() > 0; ++n) {
      cashier.LetTimePass(network.clock, 50);
    }
    cashier.Do([&] {
      terminal.Disconnect();
      // Without a listener the driver cannot connect again and so cannot get an answer after all.
      terminal.StopListening();
    });
  }));
  // PayByCard() answers the question with no, so the time-out counts as unpaid and the footer
  // stays empty.
  EXPECT_THAT(QueuedTexts(), ElementsAre("Communication Timeout.|Transaction not completed"));
  EXPECT_THAT(fdocfooter.Rows(), IsEmpty());
}
