/*
 * Runs the loyalty step of a table closing against shell scripts that play the loyalty plug-in. A
 * test installs a script with a fixed answer, orders products and then runs a whole close or the
 * bare step. The script's arguments come back from a text file, the payments sent to the server
 * from a captured network message, and the dialogs from simulated screens. Where the plug-in gives
 * no answer, steps go into an offline queue that is replayed later, one step at a time.
 */
#include "payterm/loyalty/loyalty.h"

#include <gmock/gmock.h>

#include "core/error_queue.h"
#include "core/text.h"
#include "network/dispatch.h"
#include "payterm/loyalty/loyalty_offline_dialog.h"
#include "screen/card_read.h"
#include "service/closing/close_message.h"
#include "service/closing/table_loyalty.h"
#include "shop/area_options.h"
#include "shop/business_day.h"
#include "support/closing_fixture.h"
#include "support/operator.h"
#include "support/script_plugin.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::HasSubstr;
using testing::Not;

class Loyalty : public ClosingTest {
 protected:
  static constexpr int kDinner = 110;
  static constexpr int kVoucher = 5;

  Loyalty() {
    Product(kDinner, 45.00);
    EXPECT_TRUE(paymentmethod.Insert({.code = 1, .parent = 1, .name = "Cash", .forpay = true}));
    EXPECT_TRUE(paymentmethod.Insert(
        {.code = kVoucher, .parent = kVoucher, .name = "Voucher", .forpay = true}));
    // With loyalty on and the card question off, a step goes straight to the plug-in and needs no
    // operator.
    SetAreaOption(AreaSetting::kUseLoyaltySystem, 1);
    SetAreaOption(AreaSetting::kLoyaltyDoNotPrompt, 1);
  }

  static void SetAreaOption(AreaSetting setting, int value) {
    EXPECT_TRUE(localsetting.InsertOrUpdate(
        {.local_code = kArea, .conf_id = static_cast<int>(setting), .value = value}));
  }

  // The loyalty plug-in answers the closing step with `answer` and any other with abort=0; each
  // argument it was given goes on a line of its own into "arguments.txt".
  void LoyaltyAnswers(std::string_view answer) {
    // Single quotes keep the shell from taking the & of the answer for a command separator, so the
    // answer itself must not contain a single quote. Installing the script again under the same
    // name puts the new answer in force, which lets one test try several.
    AddScriptPlugin(site, "loyalty",
                    "for a in \"$@\"; do echo \"$a\" >> ../../arguments.txt; done\n"
                    "case \"$2\" in *event_type=0*) echo '" +
                        std::string(answer) + "' ;; *) echo 'abort=0&ok=1' ;; esac\n");
  }
  std::vector<std::string> Arguments() const { return SplitLines(site.Read("arguments.txt")); }

  // The payments of the closes that the server receives, which it keeps from handling them.
  void CapturePayments() {
    // The assertion returns from the handler alone: a message that cannot be decoded fails the
    // test without ending it there.
    SetNetHandler(NetMessageType::kRegistaMesa, [this](const NetMessage& message) {
      const std::optional<CloseMessage> close = DecodeCloseMessage(message.body);
      ASSERT_TRUE(close);
      for (const auto& part : close->parts) {
        for (const PaymentLine& line : part.record.payments) sent.push_back(line);
      }
    });
  }

  std::vector<PaymentLine> sent;
};

// The answer pays 30.00 in cash and 20.00 by voucher, 50.00 for a bill of 45.00. The 5.00 too much
// comes off the cash line, leaving 25.00, while the voucher keeps its 20.00.
TEST_F(Loyalty, ThePaymentsOfTheAnswerReplaceTheClosingsAndTheExcessComesOffCash) {
  LoyaltyAnswers("pcount=2&p1=1,30.00,Cash&p2=5,20.00");
  CapturePayments();
  Mesa& table = Ordered(5, {{kDinner, 1}});
  const int process = table.opening.process;

  ASSERT_TRUE(Close(table, Record(1, {{.amount = 45.00, .method = 1, .dscr = "Table 5"}})));

  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (PaymentLine{.amount = 25.00, .method = 1, .dscr = "~Cash"}));
  EXPECT_EQ(sent[1], (PaymentLine{.amount = 20.00, .method = kVoucher, .dscr = "Table 5"}))
      << "a line without a description keeps the one it was copied from";
  const std::vector<std::string> arguments = Arguments();
  // Index 1 is the text from before the payment, so it still shows the operator's own cash payment
  // of 45.00; index 3 is the one from after it.
  ASSERT_EQ(arguments.size(), 4u) << "before and after the payment, each -p and one text";
  EXPECT_EQ(arguments[0], "-p");
  EXPECT_THAT(arguments[1], HasSubstr("process=" + std::to_string(process) + "&cancel=0&"));
  EXPECT_THAT(arguments[1], HasSubstr("&total=45.00&"));
  EXPECT_THAT(arguments[1], HasSubstr("&event_type=0&"));
  EXPECT_THAT(arguments[1], HasSubstr("&pcount=1&p1=1,45.00,Cash&"));
  EXPECT_THAT(arguments[1], HasSubstr("&l1=0,0,1,110,45,0,"));
  EXPECT_THAT(arguments[1], HasSubstr("&lcount=1&group_quantity_0=1.00&group_value_0=45.00&"));
  EXPECT_THAT(arguments[3], HasSubstr("&event_type=1&"));
}

// The loyalty system's payments stand only where a bill can hold them and they pay it whole; any
// other answer changes nothing of the closing.
TEST_F(Loyalty, PaymentsThatABillCannotHoldOrThatLeaveItUnpaidAreRefused) {
  const PaymentLine cash{.amount = 45.00, .method = 1, .dscr = "Table 5"};
  // The first two answers pay only 20.00 and 30.00 of the 45.00. The last two announce a number of
  // payments but give none, and must be refused as well, however large the number.
  for (const char* answer : {"pcount=1&p1=5,20.00", "pcount=2&p1=1,10.00&p2=5,20.00",
                             "pcount=2000000000", "pcount=33"}) {
    SCOPED_TRACE(answer);
    FechoMesa record = Record(1, {cash});
    const FechoMesa before = record;
    const std::optional<std::string> refusal =
        ApplyLoyaltyPayments(LoyaltyAnswer(answer), 45.00, record);
    EXPECT_TRUE(refusal.has_value());
    EXPECT_EQ(record, before);
  }
  FechoMesa record = Record(1, {cash});
  EXPECT_EQ(ApplyLoyaltyPayments(LoyaltyAnswer("pcount=2&p1=1,25.00&p2=5,20.00"), 45.00, record),
            std::nullopt);
  ASSERT_EQ(record.payments.size(), 2u);
  EXPECT_DOUBLE_EQ(record.payments[0].amount, 25.00);
  EXPECT_DOUBLE_EQ(record.payments[1].amount, 20.00);
}

// Even with the discount of 5.00, a payment of 20.00 leaves part of the bill open. The refusal
// must then cover the discount too, so the total stays 45.00 and the line carries no discount.
TEST_F(Loyalty, ARefusedAnswerLeavesTheBillAsItWasAndTheTableOpen) {
  LoyaltyAnswers("discount=5&pcount=1&p1=5,20.00");
  CapturePayments();
  Mesa& table = Ordered(5, {{kDinner, 1}});
  // Starts as true, so the check below passes only if Close has run and returned false.
  bool closed = true;
  Operator cashier(
      [&] { closed = Close(table, Record(1, {{.amount = 45.00, .method = 1, .dscr = "T5"}})); });
  // The plug-in ends while the screens wait for it.
  for (int pass = 0; pass < 1000000 && !cashier.Shows("do not pay the total"); ++pass) {
    // The limit on the passes turns a dialog that never comes into a failed check instead of an
    // endless loop.
    cashier.Refresh();
  }
  EXPECT_TRUE(cashier.Shows("do not pay the total"));
  cashier.Press("OK");
  // The step could not be done: the operator chooses as when the loyalty system is silent.
  EXPECT_TRUE(cashier.Shows("Do you want to:"));
  cashier.Press("Cancel");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_FALSE(closed);
  EXPECT_TRUE(sent.empty());
  EXPECT_DOUBLE_EQ(table.total(), 45.00);
  EXPECT_DOUBLE_EQ(table.lines.lines[0].DiscountTotal(), 0);
}

}  // namespace

namespace {

// The key=value pair of the argument text.
std::string ValueOf(std::string_view text, std::string_view key) {
  for (const std::string& pair : Split(text, '&')) {
    if (pair.starts_with(std::string(key) + "=")) return pair.substr(key.size() + 1);
  }
  return "<none>";
}

TEST_F(Loyalty, ACancellationAndACreditDocumentSendTheirAmountsNegated) {
  struct Case {
    LoyaltyEvent event;
    int doc_type;
    const char* cancel;
    const char* sale_signal;
    const char* line;
    const char* group_quantity;
  };
  // Two coffees for 3.00 give the line a quantity of 2 and an amount of 3. A cancellation or
  // document type 9 makes both negative, and the two together do not turn them back. sale_signal
  // follows the document type alone; group_quantity_0 is negative only where both apply.
  const Case cases[] = {
      {LoyaltyEvent::kClosing, 1, "0", "1", "0,0,2,101,3,0,", "2.00"},
      {LoyaltyEvent::kCancellation, 1, "1", "1", "0,0,-2,101,-3,0,", "2.00"},
      {LoyaltyEvent::kClosing, 9, "0", "-1", "0,0,-2,101,-3,0,", "2.00"},
      {LoyaltyEvent::kCancellation, 9, "1", "-1", "0,0,-2,101,-3,0,", "-2.00"},
  };
  Mesa& table = Ordered(5, {{kCoffee, 2}});
  TableLoyalty sale(table);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc_type + 10 * static_cast<int>(c.event));
    FechoMesa record = Record(c.doc_type, {{.amount = 3.00, .method = 1}});
    const std::string text = LoyaltyArgumentText(sale, &record, c.event, 0, false);
    EXPECT_EQ(ValueOf(text, "cancel"), c.cancel);
    EXPECT_EQ(ValueOf(text, "sale_signal"), c.sale_signal);
    EXPECT_THAT(ValueOf(text, "l1"), testing::StartsWith(c.line));
    EXPECT_EQ(ValueOf(text, "group_quantity_0"), c.group_quantity);
    EXPECT_EQ(ValueOf(text, "total"), "3.00") << "the total is sent as its absolute value";
  }
  const std::string subtotal = LoyaltyArgumentText(sale, nullptr, LoyaltyEvent::kClosing, 0, false);
  EXPECT_EQ(ValueOf(subtotal, "closing"), "0");
  EXPECT_EQ(ValueOf(subtotal, "pcount"), "<none>") << "a subtotal has no closing record";
}

}  // namespace

namespace {

// Runs the step without a closing record. The answer to the card question is dropped, so each call
// starts as if nobody had been asked.
LoyaltyOutcome StepOf(Mesa& table, LoyaltyEvent event = LoyaltyEvent::kClosing,
                      bool forced = false) {
  LoyaltyAsked asked = LoyaltyAsked::kAsk;
  return ProcessLoyaltyForTable(table, nullptr, event, asked, false, forced);
}

TEST_F(Loyalty, AnAbortChangesNothingAndALineDiscountTakesOnlyItsLine) {
  Mesa& table = Ordered(5, {{kCoffee, 1}, {kWine, 1}, {kSoup, 1}});
  LoyaltyAnswers("abort=1&discount=5");
  EXPECT_EQ(StepOf(table), LoyaltyOutcome::kStop);
  EXPECT_DOUBLE_EQ(table.total(), 15.50);

  // The answer counts lines from 1, so discount_l3 means lines[2]. Beside a line discount the
  // table discount of 5 is not applied: 15.50 less 1.50 is 14.00.
  LoyaltyAnswers("abort=0&discount=5&discount_l3=1.5");
  EXPECT_EQ(StepOf(table), LoyaltyOutcome::kGoOn);
  EXPECT_DOUBLE_EQ(table.lines.lines[0].DiscountTotal(), 0);
  EXPECT_DOUBLE_EQ(table.lines.lines[1].DiscountTotal(), 0);
  EXPECT_DOUBLE_EQ(table.lines.lines[2].DiscountTotal(), 1.50);
  EXPECT_DOUBLE_EQ(table.total(), 14.00);

  // This discount replaces the earlier 1.50 instead of adding to it: 15.50 less 7 is 8.50, where
  // both would give 7.00. The tolerance allows for a cent of rounding.
  LoyaltyAnswers("abort=0&discount=7");
  EXPECT_EQ(StepOf(table), LoyaltyOutcome::kGoOn);
  EXPECT_NEAR(table.total(), 15.50 - 7, 0.011) << "a table discount is shared over the lines";
}

TEST_F(Loyalty, AnAreaWithoutLoyaltyRunsNoPluginUnlessForced) {
  LoyaltyAnswers("abort=0&ok=1");
  SetAreaOption(AreaSetting::kUseLoyaltySystem, 0);
  Mesa& table = Ordered(5, {{kCoffee, 1}});
  EXPECT_EQ(StepOf(table), LoyaltyOutcome::kGoOn);
  EXPECT_TRUE(Arguments().empty());
  EXPECT_EQ(StepOf(table, LoyaltyEvent::kClosing, true), LoyaltyOutcome::kGoOn);
  EXPECT_EQ(Arguments().size(), 2u);
}

TEST_F(Loyalty, AClientWithoutACardSkipsBothSteps) {
  LoyaltyAnswers("abort=0&ok=1");
  SetAreaOption(AreaSetting::kLoyaltyDoNotPrompt, 0);
  Mesa& table = Ordered(5, {{kCoffee, 1}});
  LoyaltyAsked asked = LoyaltyAsked::kAsk;
  LoyaltyOutcome outcome = LoyaltyOutcome::kStop;
  Operator cashier([&] {
    outcome = ProcessLoyaltyForTable(table, nullptr, LoyaltyEvent::kClosing, asked, false, false);
  });
  EXPECT_THAT(cashier.Sees(), HasSubstr("Client uses loyalty card?"));
  cashier.Press("No");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(outcome, LoyaltyOutcome::kGoOn);
  EXPECT_EQ(asked, LoyaltyAsked::kNoCard) << "the caller runs no step after payment";
  EXPECT_TRUE(Arguments().empty());
}

// The script ends without printing anything, which counts as failed communication. Once the
// operator has chosen the offline mode, the step is queued, and later steps join the queue without
// trying the plug-in.
TEST_F(Loyalty, ASilentPluginQueuesTheStepAndTheServerReplaysTheQueue) {
  AddScriptPlugin(site, "loyalty", "exit 0\n");
  SetAreaOption(AreaSetting::kLoyaltyAsksPeople, 1);
  Mesa& table = Ordered(5, {{kCoffee, 2}});
  const int process = table.opening.process;
  const auto closing_with_card = [&](std::string_view card, bool asks_first) {
    LoyaltyOutcome outcome = LoyaltyOutcome::kStop;
    Operator cashier([&] { outcome = StepOf(table); });
    if (asks_first) {
      // The plug-in ends while the screens wait for it.
      for (int pass = 0; pass < 1000000 && !cashier.Shows("Do you want to:"); ++pass) {
        cashier.Refresh();
      }
      EXPECT_THAT(cashier.Sees(), HasSubstr("Could not communicate with the loyalty server"));
      EXPECT_EQ(cashier.Find("Close the table"), nullptr) << "OFFLYT 0 offers the offline mode";
      cashier.Press("Enter offline mode");
    }
    cashier.Do([&] { DeliverCardRead(card, CardKind::kMagnetic); }).Refresh().Press("OK");
    EXPECT_TRUE(cashier.Finished());
    EXPECT_EQ(outcome, LoyaltyOutcome::kGoOn);
  };
  closing_with_card("4711", true);
  // The subtotal was queued; the close of the same table goes behind it without the plug-in, and
  // takes its place with the card typed now.
  closing_with_card("9999", false);
  // Process and event together form the key, so two closings and one step after payment leave two
  // rows, and the closing row holds the later card.
  EXPECT_EQ(StepOf(table, LoyaltyEvent::kAfterPayment), LoyaltyOutcome::kGoOn);
  ASSERT_EQ(offlineloyalty.size(), 2);
  EXPECT_EQ(offlineloyalty.RowOrEmpty(process, LoyaltyEvent::kClosing).card_number, "9999");
  EXPECT_EQ(LoyaltyWalkIn(kArea, 5), -3) << "no walk-in while steps are queued";

  LoyaltyAnswers("abort=0&ok=1");
  // The loop stops as soon as one row is gone. That makes the order visible, because the row left
  // over must be the step after payment.
  for (int pass = 0; pass < 1000000 && offlineloyalty.size() == 2; ++pass) {
    network.clock.RunForMs(2000);
    ProcessOfflineLoyalty();
  }
  ASSERT_EQ(offlineloyalty.size(), 1) << "the closing step went first";
  EXPECT_TRUE(offlineloyalty.FindByKey(process, LoyaltyEvent::kAfterPayment));
  // The first replay's arguments; the next step's replay may be on its way already.
  const std::vector<std::string> arguments = Arguments();
  ASSERT_GE(arguments.size(), 3u);
  EXPECT_EQ(arguments[0], "-p");
  EXPECT_THAT(arguments[1], HasSubstr("&event_type=0&"));
  EXPECT_THAT(arguments[1], testing::EndsWith("&offline_card_number=9999"));
  EXPECT_EQ(arguments[2], "-s");
}

// The result is a number of people or a negative code: -2 without a plug-in, -1 when the answer
// has no people, -4 when the area does not ask for them. A queue with pending steps gives -3, as
// the replay test shows.
TEST_F(Loyalty, AWalkInGivesThePeopleThatThePluginCounts) {
  SetAreaOption(AreaSetting::kLoyaltyAsksPeople, 1);
  EXPECT_EQ(LoyaltyWalkIn(kArea, 5), -2) << "no plug-in";
  AddScriptPlugin(site, "loyalty", "echo \"$2\" > ../../arguments.txt; echo 'people=4&abort=0'\n");
  EXPECT_EQ(LoyaltyWalkIn(kArea, 5), 4);
  EXPECT_EQ(site.Read("arguments.txt"), "walkin=1&accumulator=5\n");
  AddScriptPlugin(site, "loyalty", "echo 'abort=0&other=1'\n");
  EXPECT_EQ(LoyaltyWalkIn(kArea, 5), -1);
  SetAreaOption(AreaSetting::kLoyaltyAsksPeople, 0);
  EXPECT_EQ(LoyaltyWalkIn(kArea, 5), -4);
}

}  // namespace

namespace {

// The disk comes first: the site's files are opened on it.
struct OnTestDisk {
  TestDisk disk;
};
// C++ constructs base classes in the order of this list and destroys them in reverse, so the disk
// also outlasts the fixture that uses it.
class LoyaltyOnAFailingDisk : public OnTestDisk, public Loyalty {};

// A step queued behind the pending ones that cannot be stored is told, and stops the closing, so
// that no sale closes without ever reaching the loyalty system.
TEST_F(LoyaltyOnAFailingDisk, AnOfflineStepThatIsNotStoredIsToldAndStopsTheClosing) {
  Mesa& table = Ordered(5, {{kCoffee, 1}});
  // A pending step of another process is enough to send the next one to the queue. It has to be
  // stored before the disk starts to fail, or the setup would fail too.
  ASSERT_TRUE(offlineloyalty.Insert(
      {.process = 999, .event = LoyaltyEvent::kClosing, .date = GetLogicDate()}));
  disk.FailAfter(0);
  LoyaltyOutcome outcome = LoyaltyOutcome::kGoOn;
  Operator cashier([&] { outcome = StepOf(table, LoyaltyEvent::kAfterPayment); });
  EXPECT_TRUE(cashier.Shows("The offline loyalty step could not be recorded."));
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(outcome, LoyaltyOutcome::kStop);
  disk.Repair();
  DiscardQueuedMessages();
}

}  // namespace
