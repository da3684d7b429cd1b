/*
 * Drives card payments from the closing of a table down to a payment device and back. In most
 * tests the device is the scripted AnsweringDevice: Devices() writes the driver configuration and
 * loads the drivers, an Operator runs the closing, and letting time pass polls the device, which
 * hands the scripted reply to the waiting payment. The script and the record of requests are
 * static, so tests reach them without a handle on the driver. One test talks to a scripted program
 * over TCP instead, and the last ones check the choice of device and the reading of replies
 * without any table.
 */
#include "payterm/electronic_payment.h"

#include <gmock/gmock.h>

#include "core/format.h"
#include "core/text.h"
#include "devices/device_drivers.h"
#include "devices/tree_requests.h"
#include "screen/toolbar_result.h"
#include "support/closing_fixture.h"
#include "support/device_site.h"
#include "support/operator.h"
#include "support/scripted_peer.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Device types as DEV_ID gives them in the configuration. An instance id may be the same number,
// as 0x0B020001 is below.
constexpr std::uint32_t kParaRedeType = 0x0B020001;
constexpr std::uint32_t kNetpayType = 0x0B010001;

// A payment device that answers each request on its next poll as the test scripted it, and keeps
// what it was asked. An empty script leaves the request unanswered.
class AnsweringDevice : public DeviceDriver, public TreeRequestReceiver {
 public:
  // Holds one waiting callback: a second request would replace the first, though both stay in the
  // record.
  void SubmitRequest(const SMLnode& request, bool, TreeReplyCallback callback) override {
    requests.push_back(request);
    callback_ = std::move(callback);
  }
  int CancelRequest(std::string_view command, int id) override {
    cancels.push_back(std::string(command) + " " + std::to_string(id));
    // With the callback dropped, a later poll has nobody to answer, so a cancelled request gets no
    // reply.
    callback_ = nullptr;
    return 0;
  }
  bool Poll() override {
    // Needs both a waiting request and a script, so a test may set the reply before the request
    // goes out or while it waits.
    if (!callback_ || !reply) return true;
    // The envelope is built from the latest request. The data made along with it is emptied and
    // refilled, so that the payment sees the scripted leaves and no defaults beside them.
    SMLnode answer = MakeEpayReply(requests.back(), false, 0, {});
    answer.Find("data")->Clear(true);
    for (const SMLnode& leaf : *reply) answer.Find("data")->AddChild(leaf);
    // The member is emptied before the call, since the callback may lead to a new request that
    // sets it again; clearing it afterwards would lose that one. The explicit null is needed
    // because a moved-from callback need not test as empty.
    const TreeReplyCallback callback = std::move(callback_);
    callback_ = nullptr;
    callback(answer);
    return true;
  }

  // Shared by all instances, so the record outlives a driver that is closed and can be read after
  // it. The reply stays set once given: a later request gets the same one until a test changes it.
  static inline std::vector<SMLnode> requests;
  static inline std::vector<std::string> cancels;
  static inline std::optional<SMLnode> reply;  // The data of the reply.

 private:
  TreeReplyCallback callback_;
};

// An empty reason is left out of the data altogether, not sent as an empty text. The tests use
// reply 1 for a payment made and 0 for a refusal.
SMLnode ReplyData(int reply, std::string_view reason = {}) {
  SMLnode data("data");
  data.AddInt("reply", reply);
  if (!reason.empty()) data.AddText("reason", reason);
  return data;
}

// A site with three payment methods and a steak at 25.00. Card is the one marked autopay, and the
// tests close their tables with it; 3 and 7 are there for replies that split the amount over other
// methods.
class ElectronicPayment : public ClosingTest {
 protected:
  static constexpr int kCard = 4;
  static constexpr int kSteak = 105;

  ElectronicPayment() {
    // The statics survive from one test to the next and would otherwise bring along old requests
    // and an old script.
    AnsweringDevice::requests.clear();
    AnsweringDevice::cancels.clear();
    AnsweringDevice::reply.reset();
    EXPECT_TRUE(
        paymentmethod.Insert({.code = kCard, .name = "Card", .sigla = "CD", .autopay = true}));
    EXPECT_TRUE(paymentmethod.Insert({.code = 3, .name = "Visa"}));
    EXPECT_TRUE(paymentmethod.Insert({.code = 7, .name = "Voucher"}));
    ProductRow steak = Product(kSteak, 25.00);
    // The two groups get different numbers, so that a request which swapped them would be noticed.
    steak.discount_group = 4;
    steak.comission_group = 2;
    Save(steak);
  }
  ~ElectronicPayment() override { CloseDeviceDrivers(); }

  // Devices of this terminal by instance id and type, each on a NUL port of its own.
  void Devices(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& devices,
               const std::vector<std::string>& settings = {}) {
    constexpr int terminal = 1;
    std::vector<std::string> lines = {"[CONNECTIONS]"};
    for (std::size_t n = 0; n < devices.size(); ++n) {
      // Port on the left, device on the right, each behind 01. A first device 0x0B020001 gives
      // 0106050001=010B020001, and a second device gets port 06050002.
      lines.push_back(Format("01%08X=01%08X", 0x06050001 + n, devices[n].first));
    }
    lines.push_back("");
    for (std::size_t n = 0; n < devices.size(); ++n) {
      lines.push_back(Format("[%08X]", 0x06050001 + n));
      lines.push_back("DEV_ID=0x06050001");
      lines.push_back(Format("POSTO=%d", terminal));
      lines.push_back("");
      lines.push_back(Format("[%08X]", devices[n].first));
      lines.push_back(Format("DEV_ID=0x%08X", devices[n].second));
      lines.push_back(Format("POSTO=%d", terminal));
      // The extra settings go into the section of each payment device, not into that of its port.
      lines.insert(lines.end(), settings.begin(), settings.end());
      lines.push_back("");
    }
    // The file has to be there before the drivers load. Some tests call this again halfway to go
    // on with other devices.
    site.Write("files/data/gtrldrvs.win", JoinLines(lines, "\r\n"));
    InitDeviceDrivers();
  }

  // The device's poll runs, and answers.
  void LetTheDeviceAnswer(Operator& cashier) { cashier.LetTimePass(network.clock, 50); }

  std::vector<std::pair<int, double>> Payments() const {
    std::vector<std::pair<int, double>> payments;
    for (const FooterRow& footer : fdocfooter.Rows()) {
      payments.emplace_back(footer.pay_method, footer.pay_value);
    }
    return payments;
  }

  // As members these are in place before a test body can load any drivers, so both types yield an
  // AnsweringDevice.
  StandInDriver para_rede{kParaRedeType, MakeDriver<AnsweringDevice>};
  StandInDriver netpay{kNetpayType, MakeDriver<AnsweringDevice>};
};

// The steak costs 25.00, which 10 on method 3 and 15 on method 7 cover, so the footer gets two
// rows and none for the card. The scripted data names no amount paid, hence the 0.00 in the text.
TEST_F(ElectronicPayment, ASplitReplyClosesTheTableWithThePaymentsItNames) {
  Devices({{0x0B020001, kParaRedeType}});
  SMLnode data = ReplyData(1);
  SMLnode& paycodes = data.AddElement("paycodes");
  paycodes.AddElement("p3").AddDouble("value", 10);
  paycodes.AddElement("p7").AddDouble("value", 15);
  paycodes.AddElement("p9").AddDouble("value", 0);  // Skipped: nothing paid.
  AnsweringDevice::reply = data;
  Mesa& table = Ordered(5, {{kSteak, 1}});

  bool sent = false;
  // The closing waits for the device, so it runs under the Operator while the test body plays the
  // device's part. The result is looked at once the Operator has finished.
  Operator cashier([&] { sent = Close(table, Record(1), kCard); });
  LetTheDeviceAnswer(cashier);
  EXPECT_TRUE(cashier.Finished());

  EXPECT_TRUE(sent);
  EXPECT_FALSE(table.is_open());
  EXPECT_THAT(Payments(), ElementsAre(std::pair(3, 10.0), std::pair(7, 15.0)));
  EXPECT_THAT(QueuedTexts(), ElementsAre("Value used 0.00"));
}

TEST_F(ElectronicPayment, TheApiDevicesProgramSplitsAPaymentIntoThePaycodesOfItsReply) {
  TcpPeer program;
  // This call uses up one id and the closing takes the next, so the reply can carry the right id
  // before the request exists. Another request numbered in between would break the match.
  const int id = NextEpayRequestId() + 1;
  SMLnode reply = MakeEpayReply(MakeEpayRequest("epay", id), true, 25, {});
  SMLnode& paycodes = reply.Find("data")->AddElement("paycodes");
  paycodes.AddElement("p3").AddDouble("value", 10);
  paycodes.AddElement("p7").AddDouble("value", 15);
  // Byte 0x03 ends a message in both directions: the program answers when it arrives and closes
  // its own reply with it.
  program.Expect("\x03").Reply(reply.Serialize(SmlForm::kTagText) + '\x03');
  site.Write(
      "files/data/gtrldrvs.win",
      JoinLines(std::vector<std::string>{"[CONNECTIONS]", "0106060001=010A010001", "", "[06060001]",
                                         "DEV_ID=0x06060001", "POSTO=1", "ADDRESS=127.0.0.1",
                                         Format("PORT=%d", program.port()), "", "[0A010001]",
                                         "DEV_ID=0x0A010001", "POSTO=1", ""},
                "\r\n"));
  InitDeviceDrivers();
  Mesa& table = Ordered(5, {{kSteak, 1}});

  bool sent = false;
  Operator cashier([&] { sent = Close(table, Record(1), kCard); });
  // The request and the reply need several polls to cross the connection. The limit of 200 rounds
  // lets a payment that hangs fail the test instead of blocking it.
  for (int n = 0; n < 200 && !cashier.Finished(); ++n) LetTheDeviceAnswer(cashier);
  EXPECT_TRUE(cashier.Finished());

  SMLnode request;
  // The last byte received is the closing 0x03, which is not part of the tree.
  ASSERT_TRUE(request.ParseString(program.received().substr(0, program.received().size() - 1)));
  EXPECT_EQ(request.GetInt("command.id"), id);
  EXPECT_DOUBLE_EQ(request.GetDouble("data.value"), 25.0);
  EXPECT_TRUE(sent);
  EXPECT_FALSE(table.is_open());
  EXPECT_THAT(Payments(), ElementsAre(std::pair(3, 10.0), std::pair(7, 15.0)));
}

TEST_F(ElectronicPayment, WithoutADeviceTheTableStaysOpenAndTheOperatorIsTold) {
  Mesa& table = Ordered(5, {{kSteak, 1}});
  // Starts as true, so that the false below must come from the closing itself.
  bool sent = true;
  Operator cashier([&] { sent = Close(table, Record(1), kCard); });
  EXPECT_TRUE(cashier.Shows("Device not found"));
  cashier.Press("OK");
  EXPECT_TRUE(cashier.Finished());
  EXPECT_FALSE(sent);
  EXPECT_TRUE(table.is_open());
  EXPECT_THAT(Payments(), IsEmpty());
}

TEST_F(ElectronicPayment, ARefusalLeavesTheTableOpenAndIsNeverShownAsASuccess) {
  struct Case {
    std::string reason;
    std::string shown;
  };
  // A reason from the device comes first, closed with a full stop and parted by | from the general
  // text, which appears with or without it.
  for (const Case& c :
       std::vector<Case>{{"", "Transaction not completed"},
                         {"Card refused", "Card refused.|Transaction not completed"}}) {
    Devices({{0x0B020001, kParaRedeType}});
    AnsweringDevice::reply = ReplyData(0, c.reason);
    Mesa& table = Ordered(5, {{kSteak, 1}});
    bool sent = true;
    Operator cashier([&] { sent = Close(table, Record(1), kCard); });
    LetTheDeviceAnswer(cashier);
    EXPECT_TRUE(cashier.Finished());
    EXPECT_FALSE(sent);
    EXPECT_TRUE(table.is_open());
    EXPECT_THAT(QueuedTexts(), ElementsAre(c.shown));
  }
  EXPECT_THAT(Payments(), IsEmpty());
}

// The steak at 25.00 and two coffees make 28.00, so the coffees account for 3.00 of the amount
// sent.
TEST_F(ElectronicPayment, TheRequestCarriesTheLineTheMethodAndTheOrderedLines) {
  Devices({{0x0B020001, kParaRedeType}});
  AnsweringDevice::reply = ReplyData(1, "Successful payment");
  Mesa& table = Ordered(5, {{kSteak, 1}, {kCoffee, 2}});
  Operator cashier([&] { EXPECT_TRUE(Close(table, Record(1), kCard)); });
  LetTheDeviceAnswer(cashier);
  EXPECT_TRUE(cashier.Finished());
  EXPECT_THAT(QueuedTexts(), ElementsAre("Successful payment.|Value used 0.00"));
  // Without paycodes in the reply, the whole amount goes on the method chosen at the closing.
  EXPECT_THAT(Payments(), ElementsAre(std::pair(kCard, 28.0)));

  ASSERT_EQ(AnsweringDevice::requests.size(), 1u);
  const SMLnode& request = AnsweringDevice::requests[0];
  EXPECT_EQ(request.GetText("header.to"), "epay");
  EXPECT_EQ(request.GetText("header.from"), "gsfo");
  EXPECT_EQ(request.GetText("command.name"), "epay");
  // The default of -1 tells a missing leaf from one that holds 0.
  EXPECT_EQ(request.GetInt("command.reply", -1), 0);
  EXPECT_DOUBLE_EQ(request.GetDouble("data.value"), 28.0);
  EXPECT_EQ(request.GetInt("data.paycode"), kCard);
  EXPECT_EQ(request.GetText("data.payname"), "Card");
  EXPECT_EQ(request.GetText("data.paylabel"), "CD");
  EXPECT_EQ(request.GetInt("data.needreply"), 1);
  EXPECT_EQ(request.GetInt("data.terminal"), 1);
  EXPECT_EQ(request.GetInt("data.opening_emp"), kWaiter);
  EXPECT_EQ(request.GetText("data.date"), "2024-03-15");
  const SMLnode* detail = request.Find("data.detail");
  ASSERT_NE(detail, nullptr);
  ASSERT_EQ(detail->ChildCount(), 2);
  EXPECT_EQ(detail->Child(0)->GetInt("main.product_code"), kSteak);
  EXPECT_EQ(detail->Child(0)->GetInt("main.discount_group", -1), 4);
  EXPECT_EQ(detail->Child(0)->GetInt("main.comission_group", -1), 2);
  EXPECT_DOUBLE_EQ(detail->Child(1)->GetDouble("main.qnt"), 2);
}

// The refund option of the area turns the sign of both the amount and the quantity: two coffees go
// out as -2. The result of the closing is left aside, as the request is what counts here.
TEST_F(ElectronicPayment, ARefundAreaSendsTheAmountAndTheQuantitiesNegated) {
  AreaRow area = gtrltloc.RowOrEmpty(kArea);
  area.mloc_aut2.Set(AreaOption2::kRefund);
  EXPECT_TRUE(gtrltloc.Update(area));
  Devices({{0x0B020001, kParaRedeType}});
  AnsweringDevice::reply = ReplyData(1);
  Mesa& table = Ordered(5, {{kCoffee, 2}});
  Operator cashier([&] { static_cast<void>(Close(table, Record(1), kCard)); });
  LetTheDeviceAnswer(cashier);
  EXPECT_TRUE(cashier.Finished());
  ASSERT_EQ(AnsweringDevice::requests.size(), 1u);
  const SMLnode& request = AnsweringDevice::requests[0];
  EXPECT_LT(request.GetDouble("data.value"), 0);
  EXPECT_DOUBLE_EQ(request.GetDouble("data.detail.row.main.qnt"), -2);
}

TEST_F(ElectronicPayment, LeavingTheWaitCancelsOnlyWhereTheDeviceAllowsIt) {
  // Netpay's wait may be left, which cancels the request; ParaRede's may not.
  Devices({{0x0B010001, kNetpayType}});
  Mesa& table = Ordered(5, {{kSteak, 1}});
  bool sent = true;
  Operator cashier([&] { sent = Close(table, Record(1), kCard); });
  EXPECT_TRUE(cashier.Shows("Processing electronic payment"));
  cashier.Do([] { RequestEscape(); }).Refresh();
  EXPECT_TRUE(cashier.Finished());
  EXPECT_FALSE(sent);
  EXPECT_TRUE(table.is_open());
  EXPECT_THAT(AnsweringDevice::cancels, ElementsAre("epay 0"));
  // The request to leave would otherwise still be set when the second wait begins.
  ClearExitRequest();

  // The table was left open by the cancelled payment, so the same one is closed again through the
  // other device.
  Devices({{0x0B020001, kParaRedeType}});
  bool paid = false;
  Operator other([&] { paid = Close(table, Record(1), kCard); });
  other.Do([] { RequestEscape(); }).Refresh();
  // The wait is still on the screen after the escape. The reply is scripted after that, so the
  // payment comes from the device's answer.
  EXPECT_TRUE(other.Shows("Processing electronic payment"));
  other.Do([] { AnsweringDevice::reply = ReplyData(1); });
  LetTheDeviceAnswer(other);
  EXPECT_TRUE(other.Finished());
  EXPECT_TRUE(paid);
  // Still the single entry from Netpay: the escape at ParaRede added none.
  EXPECT_THAT(AnsweringDevice::cancels, ElementsAre("epay 0"));
}

TEST_F(ElectronicPayment, ADeviceThatGoesAwayUnansweredEndsTheWaitUnpaid) {
  Devices({{0x0B020001, kParaRedeType}});
  Mesa& table = Ordered(5, {{kSteak, 1}});
  bool sent = true;
  Operator cashier([&] { sent = Close(table, Record(1), kCard); });
  EXPECT_TRUE(cashier.Shows("Processing electronic payment"));
  // The driver goes with its callback uncalled, so the wait has to end without any reply arriving.
  cashier.Do([] { CloseDeviceDrivers(); }).Refresh();
  EXPECT_TRUE(cashier.Finished());
  EXPECT_FALSE(sent);
  EXPECT_TRUE(table.is_open());
  EXPECT_THAT(QueuedTexts(), ElementsAre("Transaction not completed"));
}

TEST_F(ElectronicPayment, ACancelledDocumentIsRefundedOnTheTerminalsThatRefundByThemselves) {
  const StandInDriver ingenico{0x0B030001, MakeDriver<AnsweringDevice>};
  // With no terminal configured that refunds, the result is 1 and nothing is asked; a refused
  // refund gives 0 below.
  EXPECT_EQ(AutoRefundOnPaymentTerminals("15/03/2024", "12:30", 12.5), 1) << "none refunds";

  // Two instances of one type, both with AUTO_REFUND=1, so that a second request would be possible
  // after the first refusal.
  Devices({{0x0B030001, 0x0B030001}, {0x0B030002, 0x0B030001}}, {"AUTO_REFUND=1"});
  AnsweringDevice::reply = ReplyData(0, "Refused");
  int result = -1;
  Operator cashier([&] { result = AutoRefundOnPaymentTerminals("15/03/2024", "12:30", 12.5); });
  EXPECT_TRUE(cashier.Shows("Refund..."));
  LetTheDeviceAnswer(cashier);
  EXPECT_TRUE(cashier.Finished());
  EXPECT_EQ(result, 0);
  // The first refusal stops the refunds: the second terminal is not asked.
  ASSERT_EQ(AnsweringDevice::requests.size(), 1u);
  const SMLnode& request = AnsweringDevice::requests[0];
  EXPECT_EQ(request.GetText("command.name"), "epay_refund");
  EXPECT_EQ(request.GetText("data.original_receipt_date"), "15/03/2024");
  EXPECT_EQ(request.GetText("data.original_receipt_time"), "12:30");
  EXPECT_DOUBLE_EQ(request.GetDouble("data.original_amount"), 12.5);
  EXPECT_THAT(QueuedTexts(),
              ElementsAre("Refused.|Electronic refund not completed but refund will continue. "
                          "(Need to do it manually on plugin)"));
}

// Needs a device configuration but no tables or payments, since the tests ask which device would
// be used and send it nothing.
class PaymentDevices : public DeviceSite {
 protected:
  StandInDriver para_rede{kParaRedeType, MakeDriver<AnsweringDevice>};
};

TEST_F(PaymentDevices, TheLowestNumberWinsAndAmongEqualNumbersTheApiDevice) {
  // Number means the last digits of the id: 0B020001 ends in 1 and wins over 0B010002, although
  // the latter is the smaller id as a whole. 0B030001 belongs to terminal 2 and does not compete.
  WriteDeviceConfig({"[0B020001]", "DEV_ID=0x0B020001", "POSTO=1", "", "[0B010002]",
                     "DEV_ID=0x0B010001", "POSTO=1", "", "[0B030001]", "DEV_ID=0x0B030001",
                     "POSTO=2", ""});
  InitDeviceDrivers();
  EXPECT_EQ(FindPaymentDevice(), 0x0B020001u);

  // Both ids end in 0001, so the tie goes to the API device 0A010001, though it stands second in
  // the file.
  WriteDeviceConfig({"[0B010001]", "DEV_ID=0x0B010001", "POSTO=1", "", "[0A010001]",
                     "DEV_ID=0x0A010001", "POSTO=1", ""});
  InitDeviceDrivers();
  EXPECT_EQ(FindPaymentDevice(), 0x0A010001u);

  // A device of another terminal is no fallback: the result is empty.
  WriteDeviceConfig({"[0B030001]", "DEV_ID=0x0B030001", "POSTO=2", ""});
  InitDeviceDrivers();
  EXPECT_EQ(FindPaymentDevice(), std::nullopt);
}

TEST(EpayReply, KeepsTenPaymentsOfThePaycodesAndAShortenedReason) {
  SMLnode reply = MakeEpayReply(MakeEpayRequest("epay", 1), true, 5, std::string(200, 'r'));
  SMLnode& paycodes = reply.Find("data")->AddElement("paycodes");
  // The digits after the first letter name the method, so p0 gives none and its amount is dropped.
  // It takes up none of the ten places.
  paycodes.AddElement("p0").AddDouble("value", 3);  // No method.
  // Eleven valid payments, one more than is kept. The letter is x here and p elsewhere, and both
  // are read alike.
  for (int n = 1; n <= 11; ++n) {
    SMLnode& payment = paycodes.AddElement(Format("x%d", n));
    payment.AddDouble("value", n);
    payment.AddInt("clientcode", 40);
    payment.AddText("description", "A very long description here");
  }
  EpayResult result;
  StoreEpayReply(reply, false, result);
  EXPECT_EQ(result.reply, 1);
  EXPECT_DOUBLE_EQ(result.paid, 5);
  // The reason of 200 characters is cut to 127.
  EXPECT_EQ(result.reason.size(), 127u);
  ASSERT_EQ(result.lines.size(), 10u);
  // The description of 28 characters is cut to its first 18.
  EXPECT_EQ(result.lines[0],
            (PaymentLine{.amount = 1, .method = 1, .client = 40, .dscr = "A very long descri"}));
  // The tenth place holds method 10, so the payment dropped is the eleventh, and the order of the
  // reply is kept.
  EXPECT_EQ(result.lines[9].method, 10);
}

TEST(EpayReply, TheOutcomeOfEachKindOfDevice) {
  const EpayDeviceRules terminal = RulesOfEpayDevice(0x0B020001);
  const EpayDeviceRules netpay = RulesOfEpayDevice(0x0B010001);
  EXPECT_EQ(PaymentOutcome({.reply = 1, .paid = 20}, terminal).text, "Value used 20.00");
  // Netpay's reason is left out on a success, while ParaRede's was shown before the value used in
  // the request test above. On a refusal Netpay's reason leads the text and the balance follows
  // it.
  EXPECT_EQ(PaymentOutcome({.reply = 1, .reason = "OK", .paid = 20}, netpay).text,
            "Value used 20.00");
  const EpayOutcome refused = PaymentOutcome({.reply = 0, .reason = "No", .balance = 3}, netpay);
  EXPECT_TRUE(refused.error);
  EXPECT_EQ(refused.text, "No.|Current balance 3.00");
}

}  // namespace
