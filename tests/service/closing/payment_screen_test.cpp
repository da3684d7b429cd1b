/*
 * Presses through the single and the split payment screens and checks what they leave in the
 * closing record: document type, change and payment lines. Many tests put a bill on table 5 with
 * Bill, run PaymentScreen through Pay and then read record; others call SplitPaymentScreen,
 * CloseWithPayment or the refund and card rules directly. Rights, settings and clients are stored
 * before a screen opens, and the Operator then runs that screen while the test acts. The payment
 * screens fill the record but do not empty the table, so a test that bills table 5 again clears it
 * itself.
 */
#include "service/closing/payment_screen.h"

#include <gmock/gmock.h>

#include "core/clock.h"
#include "core/money.h"
#include "core/settings.h"
#include "screen/grob.h"
#include "screen/widgets/botao.h"
#include "service/closing/close_checks.h"
#include "service/closing/closing_rights.h"
#include "service/closing/payment_rules.h"
#include "service/tables/table_image.h"
#include "shop/access_options.h"
#include "shop/area_options.h"
#include "shop/document_types.h"
#include "shop/exclusions.h"
#include "shop/fecho_mesa.h"
#include "shop/param_table.h"
#include "support/operator.h"
#include "support/table_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::HasSubstr;

// Bill makes the table, Pay runs the screen on it and record receives the outcome. Method 1 is
// cash and 2 is card; tests that need more methods add codes from 3 up.
class Payment : public TableTest {
 protected:
  Payment() {
    // The area's default method is cash.
    EXPECT_TRUE(gtrltloc.InsertOrUpdate(
        {.code = kArea, .tables = "1:50", .price_type = 1, .payment_type = 1}));
    BuildTableListAtStartup();
    for (const auto& [code, name] : {std::pair{1, "Cash"}, {2, "Card"}}) {
      EXPECT_TRUE(paymentmethod.Insert(
          {.code = code, .parent = code, .rate = 1, .name = name, .psymbol = "@", .forpay = true}));
    }
    employee = gtrlmemp.RowOrEmpty(kWaiter);
  }

  // Table 5 with lines worth `value`.
  Mesa& Bill(double value) {
    // Sets the price of product 120 anew and orders one portion, so the total is `value` as long
    // as table 5 was empty. A caller that bills again clears the table first.
    Product(120, value);
    Mesa& table = *FindMesa(5);
    ListaDetalhe request = Request({{120, 1}});
    EXPECT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
    Settle();
    return table;
  }

  // The result starts as cancelled, so kClosed must come from the screen. The act has to end by
  // leaving the screen, or the check of Finished fails. The title is checked first, so an area
  // that skips to the split screen cannot use this helper.
  PaymentResult Pay(Mesa& table, const std::function<void(Operator&)>& act) {
    PaymentResult result = PaymentResult::kCancelled;
    Operator waiter([&] { result = PaymentScreen(table, employee, record, {}); });
    EXPECT_EQ(waiter.Title(), "Payment");
    act(waiter);
    EXPECT_TRUE(waiter.Finished());
    return result;
  }

  EmployeeRow employee;
  // Shared by the calls of Pay in one test. It is set to FechoMesa{} after a completed close, so
  // that no later check is met by what the first one left.
  FechoMesa record;
};

TEST_F(Payment, OkPrintsFromTheAreasMinimumOn) {
  // The minimum belongs to the area. One cent under it gives an unprinted sale ticket, and exactly
  // 50.00 already gives a printed cash sale.
  EXPECT_TRUE(SetConfigText("MINFAC", "50", kArea));
  const struct {
    double value;
    DocumentType doc_type;
    DocPrint doc_imp;
  } cases[] = {
      {49.99, DocumentType::kSaleTicket, DocPrint::kNotPrinted},
      {50.00, DocumentType::kCashSale, DocPrint::kPrinted},
  };
  for (const auto& c : cases) {
    Mesa& table = Bill(c.value);
    record = FechoMesa{};
    EXPECT_EQ(Pay(table, [](Operator& waiter) { waiter.Press("OK"); }), PaymentResult::kClosed);
    EXPECT_EQ(record.doc_type, static_cast<int>(c.doc_type)) << c.value;
    EXPECT_EQ(record.doc_imp, static_cast<int>(c.doc_imp)) << c.value;
    ASSERT_EQ(record.payments.size(), 1u);
    EXPECT_DOUBLE_EQ(record.payments[0].amount, c.value);
    EXPECT_EQ(record.payments[0].dscr, "Payment Table 5");
    EXPECT_EQ(record.closing_emp, kWaiter);
    // Bill uses table 5 again, and lines left on it would add to the next case.
    table.Clear();
  }
}

TEST_F(Payment, TheRowsOfThePaymentWindowEndAtOneRightEdge) {
  for (int code = 3; code <= 4; ++code) {
    EXPECT_TRUE(paymentmethod.Insert({.code = code,
                                      .parent = code,
                                      .rate = 1,
                                      .name = "Method " + std::to_string(code),
                                      .psymbol = "@",
                                      .forpay = true}));
  }
  Mesa& table = Bill(20.00);
  Pay(table, [](Operator& waiter) {
    const auto right = [&](std::string_view caption) {
      return waiter.Find(caption)->area().right();
    };
    const auto left = [&](std::string_view caption) { return waiter.Find(caption)->area().x; };
    // A full row of methods, the client account, the change and the closing row.
    for (const char* caption : {"Method 4", "Client account", "Change", "Regular Client"}) {
      EXPECT_EQ(right(caption), right("OK")) << caption;
    }
    // The persons end with the paid box, and the client starts with the change.
    EXPECT_EQ(right("Clients"), right("Paid"));
    EXPECT_EQ(left("Regular Client"), left("Change"));
    waiter.PressKey(key::kEscape);
  });
}

TEST_F(Payment, CashWithChangeKeepsTheChangeAndNeverANegativeOne) {
  Mesa& table = Bill(7.50);
  // 7.50 paid with 10 gives 2.50 back. Print makes a cash sale although this test sets no minimum.
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  waiter.Press("Cash").Press("Paid").Type("10").PressKey(key::kEnter);
                  EXPECT_THAT(waiter.Find("Change")->ShownText(),
                              HasSubstr(FormatShownMoney(2.50)));
                  waiter.Press("Print");
                }),
            PaymentResult::kClosed);
  EXPECT_DOUBLE_EQ(record.change, 2.50);
  EXPECT_EQ(record.doc_type, static_cast<int>(DocumentType::kCashSale));
  EXPECT_EQ(record.payments[0].method, 1);

  record = FechoMesa{};
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  // 5 of 7.50 leaves 2.50 due, and the record still gets a change of 0, not -2.50.
                  waiter.Press("Card").Press("Paid").Type("5").PressKey(key::kEnter);
                  // Short of the bill: what is still due, never a negative change.
                  EXPECT_EQ(waiter.Find("Change"), nullptr);
                  EXPECT_THAT(waiter.Find("Still due")->ShownText(),
                              HasSubstr(FormatShownMoney(2.50)));
                  waiter.Press("OK");
                  // A short payment closes only when the employee says so.
                  EXPECT_EQ(waiter.Title(), "Confirmation");
                  EXPECT_TRUE(waiter.Shows(FormatShownMoney(2.50)));
                  waiter.Press("OK");
                }),
            PaymentResult::kClosed);
  EXPECT_DOUBLE_EQ(record.change, 0);
  EXPECT_EQ(record.payments[0].method, 2);
}

TEST_F(Payment, AnAmountTypedShortOfTheBillIsAskedAboutBeforeTheBillCloses) {
  // The bill is 0.90 and 0.50 is typed, so both buttons must ask about the missing 0.40.
  Mesa& table = Bill(0.90);
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  waiter.Press("Cash").Press("Paid").Type("0.50").PressKey(key::kEnter);
                  for (const char* close : {"OK", "Print"}) {
                    waiter.Press(close);
                    ASSERT_EQ(waiter.Title(), "Confirmation") << close;
                    EXPECT_TRUE(waiter.Shows(FormatShownMoney(0.40)));
                    // A hurried Enter keeps the bill open.
                    waiter.PressKey(key::kEnter);
                    EXPECT_EQ(waiter.Title(), "Payment");
                  }
                  waiter.PressKey(key::kEscape);
                }),
            PaymentResult::kCancelled);
  EXPECT_TRUE(record.payments.empty());

  // Paid in full, or more, closes without a question.
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  waiter.Press("Cash").Press("Paid").Type("1").PressKey(key::kEnter);
                  waiter.Press("OK");
                }),
            PaymentResult::kClosed);
  // The line records the bill, not the 1.00 handed over.
  EXPECT_DOUBLE_EQ(record.payments[0].amount, 0.90);
}

TEST_F(Payment, WithoutTheRightToCloseOnlyCancelRemains) {
  EXPECT_TRUE(gtrlaccs.Insert({.group_code = 0, .access_id = 314, .allow = 0}));
  Mesa& table = Bill(7.50);
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  for (const char* caption : {"OK", "Print", "Print N.Desc.", "Advanced"}) {
                    // The buttons stay in place and are disabled, so a missing one is a failure
                    // too.
                    const Grob* button = waiter.Find(caption);
                    ASSERT_NE(button, nullptr) << caption;
                    EXPECT_FALSE(button->enabled()) << caption;
                  }
                  waiter.PressKey(key::kEscape);
                }),
            PaymentResult::kCancelled);
  EXPECT_TRUE(record.payments.empty());
}

// Each right that closing asks, denied in turn: none of the ways to close lets the waiter close.
TEST_F(Payment, AWaiterDeniedARightToCloseClosesOnNoScreen) {
  // Both helpers return a function instead of storing at once: the cases are built before the
  // loop, and each denial must wait for its own turn. The values are captured by copy because the
  // function outlives the call.
  const auto deny_option = [](int option) {
    return [option] {
      EXPECT_TRUE(gtrlaccs.Insert({.group_code = 0, .access_id = option, .allow = 0}));
    };
  };
  const auto exclude = [](ExclusionKind kind, int where) {
    return [kind, where] {
      EXPECT_TRUE(gtrlexcl.Insert({.local_code = where,
                                   .ex_type = kind,
                                   .entity = static_cast<int>(ExcludedAccess::kCloseTables),
                                   .entity_type = ExcludedEntity::kAccessOption}));
    };
  };
  const struct {
    const char* right;
    std::function<void()> deny;
  } cases[] = {
      {"closing tables", deny_option(static_cast<int>(AccessOption::kCloseTables))},
      {"closing before the subtotal",
       deny_option(static_cast<int>(AccessOption::kCloseBeforeSubtotal))},
      {"the area", exclude(ExclusionKind::kArea, kArea)},
      {"the terminal", exclude(ExclusionKind::kTerminal, POSTO)},
  };
  // Two confirmed payments, 5 and 15, cover the bill of 20.00, so a disabled button below is due
  // to the denied right and not to money still owed.
  const MobilePayRow wallet[] = {{.amount = 5, .status = MobilePayStatus::kConfirmed},
                                 {.amount = 15, .status = MobilePayStatus::kConfirmed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.right);
    // Only the denial of this case may be in force, so those of the earlier cases go first.
    gtrlaccs.Clear();
    gtrlexcl.Clear();
    Mesa& table = Bill(20.00);
    // The right must be there before the denial, or the check after it would prove nothing.
    EXPECT_TRUE(ClosingRightsOf(table, employee).close);
    c.deny();
    EXPECT_FALSE(ClosingRightsOf(table, employee).close);

    // Two wallet payments lead past the payment screen to the split one, which pays the bill
    // but closes nothing.
    EXPECT_EQ(PaymentScreen(table, employee, record, wallet), PaymentResult::kAdvanced);
    // Starts as kClosed, the outcome that must not happen, so kCancelled can only come from the
    // screen.
    SplitPaymentResult result = SplitPaymentResult::kClosed;
    Operator waiter([&] { result = SplitPaymentScreen(table, employee, record, wallet); });
    for (const char* caption : {"OK", "Print", "No det.", "Partial", "Multiple"}) {
      const Grob* button = waiter.Find(caption);
      ASSERT_NE(button, nullptr) << caption;
      EXPECT_FALSE(button->enabled()) << caption;
    }
    // Enter must not close the bill here. If it did, the result would be kClosed and a payment
    // would be recorded.
    waiter.PressKey(key::kEnter).PressKey(key::kEscape);
    ASSERT_TRUE(waiter.Finished());
    EXPECT_EQ(result, SplitPaymentResult::kCancelled);
    EXPECT_TRUE(record.payments.empty());
    table.Clear();
  }
}

TEST_F(Payment, TwoWalletPaymentsGoStraightToTheSplitScreen) {
  Mesa& table = Bill(20.00);
  const MobilePayRow wallet[] = {{.amount = 5, .status = MobilePayStatus::kConfirmed},
                                 {.amount = 15, .status = MobilePayStatus::kConfirmed}};
  // The screen returns without being shown: no Operator runs it, so nothing could press a button.
  EXPECT_EQ(PaymentScreen(table, employee, record, wallet), PaymentResult::kAdvanced);
}

TEST_F(Payment, TheSplitScreenClosesOnceTheLinesPayTheBill) {
  Mesa& table = Bill(20.00);
  SplitPaymentResult result = SplitPaymentResult::kCancelled;
  Operator waiter([&] { result = SplitPaymentScreen(table, employee, record, {}); });
  EXPECT_FALSE(waiter.Find("OK")->enabled());
  // Card gets 25 and cash -5, which nets to the bill of 20.00. The negative line is change handed
  // back, and the record stores it as a change of 5.00.
  waiter.Press("Value").Type("25").PressKey(key::kEnter).Press("Card");
  waiter.Press("Value").Type("-5").PressKey(key::kEnter).Press("Cash");
  EXPECT_TRUE(waiter.Find("OK")->enabled());
  EXPECT_FALSE(waiter.Find("Card")->enabled());
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(result, SplitPaymentResult::kClosed);
  EXPECT_DOUBLE_EQ(record.change, 5.00);
  ASSERT_EQ(record.payments.size(), 2u);
  EXPECT_DOUBLE_EQ(record.payments[0].amount + record.payments[1].amount, 20.00);
}

TEST_F(Payment, TheSplitScreenShowsNineMethodsClearOfItsOtherButtons) {
  // The fixture's two methods and these seven make nine.
  for (int code = 3; code <= 9; ++code) {
    const std::string name = "Method " + std::to_string(code);
    EXPECT_TRUE(paymentmethod.Insert(
        {.code = code, .parent = code, .rate = 1, .name = name, .psymbol = "@", .forpay = true}));
  }
  Mesa& table = Bill(20.00);
  SplitPaymentResult result = SplitPaymentResult::kCancelled;
  // The operator fails the test when a method button lies on the delete or help button.
  Operator waiter([&] { result = SplitPaymentScreen(table, employee, record, {}); });
  // With no value typed, the method takes the whole 20.00, so a single line is enough.
  waiter.Press("Method 9");
  EXPECT_TRUE(waiter.Find("OK")->enabled());
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(result, SplitPaymentResult::kClosed);
  ASSERT_EQ(record.payments.size(), 1u);
  EXPECT_EQ(record.payments[0].method, 9);
}

TEST(PaymentRules, ACardExpiresAtNoonOfItsLastDayAndADateOfNothingNever) {
  // A card ending on `day` still pays at 11:59 and no longer at 12:00. On the next day it is
  // expired even at 9:00, while one ending a day later is still good at 23:00. An expiration of 0
  // stands for no date.
  const DayNumber day = 45000;
  const struct {
    DayNumber expiration;
    DayAndTime now;
    bool expired;
  } cases[] = {
      {day, {day, {11, 59, 0}}, false},  {day, {day, {12, 0, 0}}, true},
      {day, {day + 1, {9, 0, 0}}, true}, {day + 1, {day, {23, 0, 0}}, false},
      {0, {day, {23, 0, 0}}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClientCardExpired(c.expiration, c.now), c.expired)
        << c.expiration << " at " << c.now.time.hour;
  }
}

TEST(PaymentRules, ANegativeLineIsChangeGiven) {
  const PaymentLine lines[] = {{.amount = 25.00, .method = 2}, {.amount = -5.00, .method = 1}};
  // Positive and negative lines are summed apart: 25.00 paid and 5.00 given back. The difference
  // covers the 20.00, so nothing remains.
  const SplitTotals totals = SumSplitPayments(20.00, lines);
  EXPECT_DOUBLE_EQ(totals.paid, 25.00);
  EXPECT_DOUBLE_EQ(totals.change_given, 5.00);
  EXPECT_DOUBLE_EQ(totals.remaining, 0);
  EXPECT_DOUBLE_EQ(totals.change, 5.00);
}

}  // namespace

namespace {

TEST_F(Payment, ACancelledCloseTakesTheAreasClosingProductsOffAgain) {
  Product(130, 1.00);  // A cover charge, on every close of the area.
  // The products of a close are stored under the area's code plus 100. This one names no source
  // table.
  EXPECT_TRUE(gtrltaut.Insert({.code = kArea + 100, .product_code = 130, .qnt = 1}));
  Mesa& table = Bill(7.50);
  // A charge left over from the first cancel would make the second total 9.50 instead of 8.50.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool cancelled = false;
    Operator waiter([&] { table.CloseWithPayment(employee, false, &cancelled); });
    EXPECT_THAT(waiter.Find("Total")->ShownText(), HasSubstr(FormatShownMoney(8.50)));
    waiter.PressKey(key::kEscape);
    ASSERT_TRUE(waiter.Finished());
    EXPECT_TRUE(cancelled);
    Settle();
    EXPECT_THAT(Quantities(table), testing::ElementsAre(testing::Pair(120, 1.0)));
    EXPECT_DOUBLE_EQ(table.total(), 7.50);
  }
}

TEST_F(Payment, OnlyAnOpenTableOfAClockedInEmployeeCloses) {
  Mesa& table = Bill(7.50);
  // The session row is what makes the employee clocked in, so without it the close stops at a
  // message.
  EXPECT_TRUE(gtrlses.Erase(gtrlses.RowOrEmpty(kWaiter)));
  bool cancelled = false;
  Operator waiter([&] { table.CloseWithPayment(employee, false, &cancelled); });
  EXPECT_TRUE(waiter.Shows("Employee has not clocked-in."));
  waiter.PressKey(key::kEnter);
  ASSERT_TRUE(waiter.Finished());
  EXPECT_TRUE(cancelled);

  // Nothing was ordered on table 6, so it is not open. The employee is still clocked out, and yet
  // the message is about the table: the table is checked before the session.
  Mesa& closed = *FindMesa(6);
  Operator again([&] { closed.CloseWithPayment(employee, false, &cancelled); });
  EXPECT_TRUE(again.Shows("Table is closed."));
  again.PressKey(key::kEnter);
  EXPECT_TRUE(again.Finished());
}

}  // namespace

namespace {

TEST_F(Payment, ARefundNeedsItsPurchaseOnlyWhereTheAreaAsks) {
  Mesa& table = Bill(7.50);
  std::string purchase;
  std::string tax_number;
  // Starts at -1 so that the 0 shows the check wrote it.
  int process = -1;
  EXPECT_EQ(CheckRefundAgainstPurchase(table, table.lines, purchase, tax_number, process), 0);
  EXPECT_EQ(process, 0);

  // This option alone asks for nothing: the check still returns 0. Once the setting below is
  // stored too, it looks for a purchase.
  EXPECT_TRUE(gtrltloc.InsertOrUpdate({.code = kArea,
                                       .tables = "1:50",
                                       .mloc_aut2 = AreaOption2::kRefund,
                                       .price_type = 1,
                                       .payment_type = 1}));
  EXPECT_EQ(CheckRefundAgainstPurchase(table, table.lines, purchase, tax_number, process), 0);
  EXPECT_TRUE(
      localsetting.InsertOrUpdate({.local_code = kArea,
                                   .conf_id = static_cast<int>(AreaSetting::kMarkPurchaseOnRefund),
                                   .value = 1}));
  // The day has no documents, so no purchase can be chosen.
  int result = 0;
  Operator waiter([&] {
    result = CheckRefundAgainstPurchase(table, table.lines, purchase, tax_number, process);
  });
  EXPECT_TRUE(waiter.Shows("Registers do not exist."));
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  // Without a purchase the refund cannot go on, which -1 tells the caller.
  EXPECT_EQ(result, -1);
}

}  // namespace

namespace {

TEST_F(Payment, ARefundCountsEachProductOverAllItsLines) {
  const ListaDetalhe bought = Request({{120, 1}, {121, 2}});
  ListaDetalhe refunded = Request({{121, 2}});
  EXPECT_TRUE(RefundWithinPurchase(refunded, bought));
  // One each on two lines: two of a product bought once.
  refunded = Request({{120, 1}, {121, 1}, {120, 1}});
  EXPECT_FALSE(RefundWithinPurchase(refunded, bought));
  // A product that was not bought at all counts as bought zero times.
  refunded = Request({{122, 1}});
  EXPECT_FALSE(RefundWithinPurchase(refunded, bought));
}

TEST_F(Payment, AlwaysAdvancedPaymentStillShowsThePaymentOfAPart) {
  EXPECT_TRUE(
      localsetting.InsertOrUpdate({.local_code = kArea,
                                   .conf_id = static_cast<int>(AreaSetting::kAlwaysAdvancedPayment),
                                   .value = 1}));
  Mesa& table = Bill(7.50);
  // With the setting on, the screen steps aside at once and shows nothing, as there is no Operator
  // here. The last argument of the second call marks the payment of a part, which has to be shown
  // all the same.
  EXPECT_EQ(PaymentScreen(table, employee, record, {}), PaymentResult::kAdvanced);
  PaymentResult result = PaymentResult::kAdvanced;
  Operator waiter([&] { result = PaymentScreen(table, employee, record, {}, true); });
  EXPECT_EQ(waiter.Title(), "Payment");
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(result, PaymentResult::kClosed);
}

}  // namespace

namespace {

TEST_F(Payment, AClientWithPointsEnoughMayPayWithThem) {
  EXPECT_TRUE(SetConfigInt("PNTACT", 1));
  // 100 points at 0.10 are worth 10.00, more than the bill of 7.50, so the screen offers them.
  EXPECT_TRUE(SetConfigText("PNTVPT", "0.10"));
  EXPECT_TRUE(gtrlmcli.Insert({.code = 3, .name = "Casa Lima", .points = 100}));
  Mesa& table = Bill(7.50);
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  waiter.Press("Regular Client").Choose("Casa Lima").Press("OK");
                  EXPECT_TRUE(waiter.Shows(
                      "This client has enough points to pay this bill. Do you want to use them?"));
                  waiter.Press("OK");
                }),
            PaymentResult::kClosed);
  // Taking the offer closes the bill at once: no OK on the payment screen follows.
  EXPECT_EQ(record.doc_type, static_cast<int>(DocumentType::kLoyaltyPoints));
  EXPECT_DOUBLE_EQ(record.change, 0);
  ASSERT_EQ(record.payments.size(), 1u);
  EXPECT_EQ(record.payments[0].client, 3);
  EXPECT_EQ(table.opening.client_code, 3);
}

TEST_F(Payment, AnExpiredCardIsRefusedButOneNeverDatedIsNot) {
  // A card of yesterday is expired at any hour. One of today would make the test depend on whether
  // it runs before noon.
  const DayNumber yesterday = GetNowSplit().day - 1;
  EXPECT_TRUE(gtrlmcli.Insert({.code = 3, .name = "Casa Lima", .card_expiration = yesterday}));
  EXPECT_TRUE(gtrlmcli.Insert({.code = 4, .name = "Rui Costa"}));
  Mesa& table = Bill(7.50);
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  waiter.Press("Regular Client").Choose("Casa Lima").Press("OK");
                  EXPECT_THAT(waiter.Sees(), HasSubstr("Expired card. Expiration date: "));
                  waiter.Press("OK");
                  waiter.Press("Regular Client").Choose("Rui Costa").Press("OK");
                  waiter.Press("OK");
                }),
            PaymentResult::kClosed);
  EXPECT_EQ(record.payments[0].client, 4);
}

}  // namespace

namespace {

TEST_F(Payment, WithTwoCurrenciesThePaidAmountIsTypedInEither) {
  // Money is shared by the whole program, so the test puts the defaults back at its end.
  Money.may_switch_shown = true;
  Money.base = Currency::kEuro;
  Money.shown = Currency::kEuro;
  Money.exchange_rate = 200.482;
  Money.format(Currency::kNational).symbol = "Esc";
  Mesa& table = Bill(10.00);
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  // 10.00 at 200.482 is 2004.82. Twice that, 4009.64, is typed, which is 20.00 in
                  // the base currency and leaves 10.00 of change.
                  EXPECT_THAT(waiter.Find("Paid Esc")->ShownText(), HasSubstr("2004.82"));
                  waiter.Press("Paid Esc").Type("4009.64").PressKey(key::kEnter);
                  EXPECT_THAT(waiter.Find("Change")->ShownText(), HasSubstr(FormatMoney(10.00)));
                  waiter.Press("OK");
                }),
            PaymentResult::kClosed);
  EXPECT_DOUBLE_EQ(record.change, 10.00);
  Money = MoneySettings{};
}

}  // namespace

namespace {

TEST_F(Payment, AnAreaWithoutADefaultMethodWaitsForOne) {
  EXPECT_TRUE(
      localsetting.InsertOrUpdate({.local_code = kArea,
                                   .conf_id = static_cast<int>(AreaSetting::kNoPaymentOption),
                                   .value = 1}));
  Mesa& table = Bill(7.50);
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  // Without a method this OK does nothing, and the title shows the screen still
                  // open. After Card the same button closes.
                  waiter.Press("OK");
                  EXPECT_EQ(waiter.Title(), "Payment");
                  waiter.Press("Card").Press("OK");
                }),
            PaymentResult::kClosed);
  EXPECT_EQ(record.payments[0].method, 2);
}

}  // namespace

namespace {

// A client with 10 % off everything.
void DiscountedClient(int code, const std::string& name) {
  EXPECT_TRUE(gtrlmcli.Insert({.code = code, .name = name, .discount_group = 4}));
  // Fills the discount for client group 4 against each group from 0 to 99, so the 10 % does not
  // depend on which of them a product is in.
  for (int group = 0; group < 100; ++group) {
    EXPECT_TRUE(gtrltprm.Insert(
        {.param_type = "GDSM", .code = FormatMatrixCellCode(4, group), .param_value = 10}));
  }
}

TEST_F(Payment, ThePaidBoxFollowsTheBillOfAChosenClientUnlessAnAmountWasTyped) {
  DiscountedClient(3, "Casa Lima");
  Mesa& table = Bill(9.40);
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  waiter.Press("Regular Client").Choose("Casa Lima").Press("OK");
                  // 10 % off 9.40 is 8.46. Had the box kept 9.40, the screen would show 0.94 of
                  // change.
                  EXPECT_THAT(waiter.Find("Paid")->ShownText(), HasSubstr(FormatMoney(8.46)));
                  EXPECT_THAT(waiter.Find("Change")->ShownText(), HasSubstr(FormatMoney(0)));
                  waiter.Press("Card").Press("OK");
                }),
            PaymentResult::kClosed);
  // A card pays the bill to the cent: no change is stored or printed.
  EXPECT_DOUBLE_EQ(record.change, 0);
  ASSERT_EQ(record.payments.size(), 1u);
  EXPECT_NEAR(record.payments[0].amount, 8.46, 0.001);

  // A note typed before the client was chosen is what was handed over.
  table.opening.client_code = kNoClient;
  table.ApplyClientDiscounts(kNoClient);
  record = FechoMesa{};
  EXPECT_EQ(Pay(table,
                [](Operator& waiter) {
                  waiter.Press("Cash").Press("Paid").Type("20").PressKey(key::kEnter);
                  waiter.Press("Regular Client").Choose("Casa Lima").Press("OK");
                  waiter.Press("OK");
                }),
            PaymentResult::kClosed);
  // The typed 20 stays although the bill falls to 8.46 after it, so the change is 11.54.
  EXPECT_NEAR(record.change, 20.00 - 8.46, 0.001);
}

}  // namespace
