// The payment panel of counter-service areas, and what the requests mode runs.

#include <gmock/gmock.h>

#include "core/format.h"
#include "core/money.h"
#include "devices/customer_display_message.h"
#include "request_fixture.h"
#include "screen/widgets/text_box.h"
#include "service/customer_display.h"
#include "service/request/pay_table_at_once.h"
#include "service/tables/table_image.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr int kBurger = 260;

// Adds one dish and one payment method to the fixture's restaurant. The burger costs 7.50 and sits
// in family 210, so the tests reach it through "Dishes", and 10.00 paid for it gives 2.50 change.
class PaymentPanel : public RequestScreenTest {
 protected:
  PaymentPanel() {
    Item(kBurger, "Burger", 7.50, 210);
    EXPECT_TRUE(paymentmethod.Insert({.code = 1, .name = "Cash", .forpay = true}));
  }

  // Reads the number in the text box with this caption. It gives -1 when nothing has the caption
  // or the widget is not a text box, so a missing field fails the comparisons with 0 as well as
  // those with an amount.
  static double Field(const Operator& waiter, std::string_view caption) {
    const auto* field = dynamic_cast<const TextBox*>(waiter.Find(caption));
    return field != nullptr ? field->GetNumber() : -1;
  }
};

TEST_F(PaymentPanel, QuickAmountsFillPaidAndTheChangeFollowsTheRequest) {
  AreaOptions(AreaOption::kTakeAway);
  // The TROCO settings hold the amounts of the quick buttons and must be set before the screen
  // opens below.
  ASSERT_TRUE(SetConfigInt("TROCO1", 5));
  ASSERT_TRUE(SetConfigInt("TROCO2", 10));
  Operator waiter(Screen(5));
  // Without keys from 3 on, three buttons: the first two amounts and "Clear".
  for (const double amount : {5.0, 10.0}) EXPECT_TRUE(waiter.Find(FormatShownMoney(amount)));
  EXPECT_TRUE(waiter.Find("Clear"));
  waiter.Press("Dishes").Press("Burger").Press(FormatShownMoney(10.00));
  EXPECT_DOUBLE_EQ(Field(waiter, "Paid"), 10.00);
  EXPECT_DOUBLE_EQ(Field(waiter, "Change"), 2.50);
  // "Clear" empties what was paid but leaves the burger in the request, so the same amount can be
  // pressed again before the request goes.
  waiter.Press("Clear");
  EXPECT_DOUBLE_EQ(Field(waiter, "Paid"), 0);
  waiter.Press(FormatShownMoney(10.00)).Press("Request");
  waiter.Do([this] { Settle(); }).Refresh();
  // No cashier is open here, so the document cannot be made: the table stays open, and is stored
  // with its lines like any other.
  const Mesa& table = *FindMesa(5);
  EXPECT_NEAR(table.total(), 7.50, 1e-6);
  ASSERT_TRUE(table.is_open());
  EXPECT_TRUE(site.Has("temp/gtrl0005.000"));
  // A second table object reads the file back, so the count of one line comes from what was stored
  // and not from the table in memory.
  Mesa reloaded;
  reloaded.Reset(5, kArea, true);
  reloaded.LoadTempFile();
  EXPECT_EQ(reloaded.lines.size(), 1);
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(PaymentPanel, ATakeAwayRequestPaidInFullClosesAsOneDocumentWithItsChange) {
  // Unlike the test above, this one sets the business day, opens cashier 1 and puts the waiter's
  // session on it. With these the paid request can become a document and the table closes.
  ASSERT_EQ(SetLogicDate(DateToDayNumber({2024, 3, 15})), SetLogicDateResult::kSet);
  ASSERT_TRUE(gtrlcaix.Insert({.codigo = 1, .aberta = 1, .turno = 1}));
  ASSERT_TRUE(gtrlses.InsertOrUpdate({.codigo = kWaiter, .caixa = 1, .numero = 1}));
  AreaOptions(AreaOption::kTakeAway);
  ASSERT_TRUE(SetConfigInt("TROCO1", 10));
  Operator waiter(Screen(5));
  waiter.Press("Dishes").Press("Burger").Press(FormatShownMoney(10.00)).Press("Request");
  waiter.Do([this] { Settle(); }).Refresh();
  // The document carries the price of the burger, 7.50, and not the 10.00 handed over.
  EXPECT_FALSE(FindMesa(5)->is_open());
  const std::vector<DocumentHeaderRow> documents =
      fdocheader.RowsByFields(&DocumentHeaderRow::table_id, 5);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_NEAR(documents[0].total, 7.50, 1e-6);
  // The table is closed by now, yet the panel still shows the change, so the waiter can read what
  // to give back.
  EXPECT_DOUBLE_EQ(Field(waiter, "Change"), 2.50);
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(PaymentPanel, ASafeTakeAwayShowsTheCustomerTheTotalAndTheChangeAsTheyAreTyped) {
  AreaOptions({}, AreaOption2::kSafeTakeAway);
  ASSERT_TRUE(SetConfigInt("TROCO1", 10));
  Mesa& table = *FindMesa(5);
  // The burger is put on the table before the screen opens and no dish is pressed later, so the
  // total on the display is that of the table and not of a new request.
  ListaDetalhe request = Request({{kBurger, 1}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, true), RequestResult::kOk);
  table.Unlock(true);
  Settle();
  // Splits the last message of the customer display into two lines of 20 characters, as a display
  // of that width would show it. The first byte is left out of the text, and the check for an
  // empty message keeps subspan(1) within range.
  const auto shown = [] {
    if (CustomerDisplay().last_item.empty()) return std::string("nothing");
    std::string first, second;
    CustomerDisplayFitLines(ByteSpan(CustomerDisplay().last_item).subspan(1), first, second, 20,
                            "ascii");
    return first + "|" + second;
  };
  Operator waiter(Screen(5));
  waiter.Press(FormatShownMoney(10.00));
  // Both lines fill the 20 characters: "TOTAL " takes 6 and the amount 14, "CHANGE " takes 7 and
  // the amount 13.
  EXPECT_EQ(shown(),
            Format("TOTAL %14s|CHANGE %13s", FormatShownMoney(7.50), FormatShownMoney(2.50)));
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(PaymentPanel, TheImmediatePaymentIsOneLineOfTheTotalWithTheChange) {
  Mesa& table = *FindMesa(5);
  ListaDetalhe request = Request({{kBurger, 1}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 0, true), RequestResult::kOk);
  const PaidAtOnce paid =
      PayTableAtOnce(table, {.paid = 10.00, .employee_code = kWaiter, .payment_method = 1});
  EXPECT_DOUBLE_EQ(paid.total, 7.50);
  EXPECT_DOUBLE_EQ(paid.change, 2.50);
  // 5.00 against 7.50 would give -2.50; the change stops at 0 instead of going negative.
  EXPECT_DOUBLE_EQ(PayTableAtOnce(table, {.paid = 5.00}).change, 0);  // Short: no change.
  Mesa closed;
  closed.Reset(6, kArea, false);
  EXPECT_FALSE(PayTableAtOnce(closed, {.paid = 5.00}).closed);
}

// The seventh quick amount has the code that the booking button had: it adds its amount.
TEST_F(PaymentPanel, TheSeventhQuickAmountIsNoBookingButton) {
  AreaOptions(Flags<AreaOption>{AreaOption::kTakeAway, AreaOption::kBookingButton});
  // Button n adds n times 10, so an amount tells which button was pressed: 70.00 can come only
  // from the seventh.
  for (int n = 1; n <= 8; ++n) ASSERT_TRUE(SetConfigInt(Format("TROCO%d", n), n * 10));
  Operator waiter(Screen(5));
  EXPECT_TRUE(waiter.Find("Client"));
  waiter.Press(FormatShownMoney(70.00));
  EXPECT_DOUBLE_EQ(Field(waiter, "Paid"), 70.00);
  Leave(waiter);
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(PaymentPanel, TheRequestsModeGoesFromTableToTableUntilItIsLeft) {
  // RequestsMode takes no arguments, so the waiter whose name appears in the table's title comes
  // from the session.
  SetSessionEmployee(kWaiter, false);
  Operator waiter([] {
    ClearExitRequest();
    RequestsMode();
  });
  EXPECT_EQ(waiter.Title(), "Table selection");
  waiter.Press("5 ");
  EXPECT_EQ(waiter.Title(), "5 - Ana");
  waiter.Press("Dishes").Press("Steak").Press("Request");
  Leave(waiter);
  // Back from the table, the next one is chosen.
  EXPECT_EQ(waiter.Title(), "Table selection");
  // Escape at the table selection ends the whole mode, while leaving a table only leads back to
  // the selection.
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
  EXPECT_THAT(Quantities(*FindMesa(5)), testing::ElementsAre(testing::Pair(kSteak, 1)));
}

TEST_F(PaymentPanel, TheRequestsModeRunsTheKeyboardScreenWhenTheSiteTakesRequestsByKeys) {
  // With PEDTEC at 1 the same call opens the keyboard screen at once, with no table selection
  // before it.
  ASSERT_TRUE(SetConfigInt("PEDTEC", 1));
  Operator waiter([] { RequestsMode(); });
  EXPECT_EQ(waiter.Title(), "Requests by Keyboard");
  waiter.PressKey(key::kEscape);
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace
