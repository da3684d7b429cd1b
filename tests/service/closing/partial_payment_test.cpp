/*
 * Drives the partial payment screen on an occupied table by pressing its keys, and checks the
 * totals it shows and the lines left behind. The fixture orders five portions at 2.00 for four
 * persons on table 5, and the Operator runs the screen while a test presses and reads. MoveTwo
 * puts two portions into the part, and both tests then end without paying, so the table must hold
 * all five again.
 */
#include "service/closing/partial_payment_screen.h"

#include <gmock/gmock.h>

#include "core/money.h"
#include "screen/grob.h"
#include "service/tables/table_image.h"
#include "support/operator.h"
#include "support/table_fixture.h"
#include "tabledb/dictionary/cash.h"

namespace {

using testing::HasSubstr;

class PartialPayment : public TableTest {
 protected:
  PartialPayment() {
    EXPECT_TRUE(gtrltloc.InsertOrUpdate(
        {.code = kArea, .tables = "1:50", .price_type = 1, .payment_type = 1}));
    BuildTableListAtStartup();
    EXPECT_TRUE(paymentmethod.Insert(
        {.code = 1, .parent = 1, .rate = 1, .name = "Cash", .psymbol = "@", .forpay = true}));
    // F2, which MoveTwo presses, gets its function on this terminal from this row.
    EXPECT_TRUE(gtrlttec.Insert({.mtec_post = POSTO, .mtec_codg = key::kF2, .mtec_func = 3}));
    Product(120, 2.00);
    ListaDetalhe request = Request({{120, 5}});
    Mesa& table = *FindMesa(5);
    EXPECT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 4, false), RequestResult::kOk);
    Settle();
  }

  // Moves two of the five into the part.
  static void MoveTwo(Operator& waiter) {
    waiter.Press("Qt.").Type("2").PressKey(key::kEnter).PressKey(key::kF2);
  }

  // Neither test expects -1, so a 0 shows that the screen itself returned.
  int result = -1;
};

TEST_F(PartialPayment, TheTotalsFollowEachMoveAndNothingMovedChangesNothing) {
  Mesa& table = *FindMesa(5);
  Operator waiter([&] { result = PartialPaymentScreen(table, kWaiter, true); });
  EXPECT_EQ(waiter.Title(), "Partial Payment");
  MoveTwo(waiter);
  EXPECT_THAT(waiter.Sees(), HasSubstr("3 P120"));
  EXPECT_THAT(waiter.Sees(), HasSubstr("2 P120"));
  waiter.PressKey(key::kCtrl + key::kLeft);  // All back.
  waiter.Press("OK");
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(result, 0);
  Settle();
  EXPECT_THAT(Quantities(table), testing::ElementsAre(testing::Pair(120, 5.0)));
}

TEST_F(PartialPayment, ACancelledPaymentLeavesTheTableAsItWas) {
  Mesa& table = *FindMesa(5);
  Operator waiter([&] { result = PartialPaymentScreen(table, kWaiter, true); });
  MoveTwo(waiter);
  waiter.Press("OK");
  EXPECT_EQ(waiter.Title(), "Payment");
  // Two portions at 2.00: the payment is for the part, not for the 10.00 of the table.
  EXPECT_THAT(waiter.Find("Total")->ShownText(), HasSubstr(FormatShownMoney(4.00)));
  waiter.PressKey(key::kEscape);
  ASSERT_TRUE(waiter.Finished());
  EXPECT_EQ(result, 0);
  Settle();
  EXPECT_THAT(Quantities(table), testing::ElementsAre(testing::Pair(120, 5.0)));
  EXPECT_EQ(table.opening.persons, 4);
}

}  // namespace
