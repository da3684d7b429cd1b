#include "cash/cash_movement_dialog.h"

#include <gtest/gtest.h>

#include "cash/cashier_movements.h"
#include "cash_site.h"
#include "screen/grob.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"

namespace {

class CashMovements : public CashSite {
 protected:
  CashMovements() { Open(1, kAna); }

  void Fund(double value) {
    ASSERT_EQ(RegisterCashierMovement({.doc_type = kTillReceipt,
                                       .debt_entity_type = CashierEntity::kCashier,
                                       .debt_entity_number = 1,
                                       .credit_entity_type = CashierEntity::kOther,
                                       .credit_entity_number = 3,
                                       .pay_method = kCashPayMethod,
                                       .cashier_value = value},
                                      false, nullptr, kAna, false),
              MovementResult::kStored);
  }
  void Purchase(Operator& person, const char* value) {
    EXPECT_EQ(person.Title(), "Purchases");
    EXPECT_FALSE(person.Find("OK")->enabled());
    person.Press("Purchase Value").Type(value).PressKey(key::kEnter);
    person.Press("OK");
  }
};

TEST_F(CashMovements, AFundPrintsItsCouponOnTheCashiersPrinter) {
  Fund(50.0);
  const auto coupons = Printed(1);
  ASSERT_EQ(coupons.size(), 1U);
  for (const char* text : {"Till Receipts", "from: compensation", "to  : Cashier 1"}) {
    EXPECT_TRUE(JobHas(coupons[0], text)) << text;
  }
  EXPECT_TRUE(JobHas(coupons[0], DoubleSize("Handling Fund")));
  EXPECT_EQ(cashier.size(), 1);
}

TEST_F(CashMovements, APurchaseMayTakeNoMoreThanTheTillHolds) {
  Fund(50.0);
  const auto purchase = [] {
    CashMovementDialog(5040, "Purchases", "Purchase Value", false, CashierEntity::kOther, 1);
  };
  {
    Operator ana(purchase);
    Purchase(ana, "20");
    EXPECT_TRUE(ana.Shows("Movement has been made.")) << ana.Sees();
    ana.Press("OK");
    ASSERT_TRUE(ana.Finished());
  }
  const std::vector<CashierMovement> out = Movements(kTillOutgoing);
  ASSERT_EQ(out.size(), 1U);
  EXPECT_EQ(out[0].debt_entity_type, CashierEntity::kOther);
  EXPECT_EQ(out[0].debt_entity_number, 1);
  EXPECT_EQ(out[0].credit_entity_number, 1);
  EXPECT_DOUBLE_EQ(out[0].cashier_value, 20.0);
  EXPECT_EQ(JobsWith(Printed(1), DoubleSize("Purchase")).size(), 1U);

  {
    Operator ana(purchase);
    Purchase(ana, "40");
    EXPECT_TRUE(ana.Shows("Surpassed value in till: 30.00")) << ana.Sees();
    ana.Press("OK");
    ASSERT_TRUE(ana.Finished());
  }
  EXPECT_EQ(Movements(kTillOutgoing).size(), 1U);
  // With counting at the close the refusal does not tell what the till holds.
  ASSERT_TRUE(SetConfigInt("CXCONT", 1));
  Operator ana(purchase);
  Purchase(ana, "30.002");
  EXPECT_TRUE(ana.Shows("Surpassed value in till")) << ana.Sees();
  EXPECT_FALSE(ana.Shows("30.00"));
  ana.Press("OK");
}

TEST_F(CashMovements, ALoanNeedsNoTillAndACouponDoes) {
  {
    Operator ana([] { LoanDialog(true); });
    EXPECT_EQ(ana.Title(), "Loan to cashier");
    ana.Choose("Rui Costa").Press("Loan").Type("15").PressKey(key::kEnter).Press("OK");
    EXPECT_TRUE(ana.Shows("Movement has been made.")) << ana.Sees();
    ana.Press("OK");
  }
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kEmployeeAccount, kRui), -15.0);
  EXPECT_EQ(Movements(kTillReceipt)[0].description, "Credit Coupon");
  Operator ana([] { LoanDialog(false); });
  ana.Choose("Rui Costa").Press("Value").Type("16").PressKey(key::kEnter).Press("OK");
  EXPECT_TRUE(ana.Shows("Surpassed value in till: 15.00")) << ana.Sees();
  ana.Press("OK");
  EXPECT_TRUE(Movements(kTillOutgoing).empty());
}

}  // namespace
