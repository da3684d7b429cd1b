/*
 * Drives the purchase and loan windows as an operator would and checks the rows, coupons, drawer
 * openings and messages that result. The fixture opens cashier 1 for Ana, and most tests first put
 * money into that till, since what it holds decides whether a payment out is accepted. Funds are
 * registered directly, while purchases and loans go through their dialogs, so both routes into the
 * cashier table are covered.
 */
#include "cash/cash_movement_dialog.h"

#include <gmock/gmock.h>

#include "core/log.h"
#include "core/settings.h"
#include "screen/grob.h"
#include "shop/cashier_movements.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"

namespace {

class CashMovements : public CashSite {
 protected:
  CashMovements() { Open(1, kAna); }

  // Brings cash into till 1 from kOther number 3, the entity the coupon calls compensation. A
  // failed ASSERT here leaves only this helper; the calling test runs on.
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
  // OK stays disabled until a value has been entered, and Enter is what commits the typed text.
  // The caller then checks whether the purchase was made or refused.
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

TEST_F(CashMovements, ATillThatOpensByItselfOpensItsDrawerOnCashOnly) {
  std::vector<std::string> log;
  AddLogTarget({.levels = {{LogClass::kControl, 2}}, .write = [&log](std::string_view line) {
                  // Only drawer openings are kept, so the size of the log is the number of times
                  // the drawer was opened.
                  if (line.find("DRAWER_OPEN") != std::string_view::npos) log.emplace_back(line);
                }});
  CashierDefinition main = *gtrlcaix.FindByKey(1);
  main.auto_ = 1;
  // This number comes back as dr_code:3 in the log line, which shows that the drawer is taken from
  // the cashier's own definition.
  main.gaveta = 3;
  ASSERT_TRUE(gtrlcaix.Update(main));
  // With this set, the cash fund opens the drawer and the payment by method 2 further down does
  // not, though both go into the same till.
  ProgramSettings.SetInt("DRAWERCASHONLY", 1);
  Fund(50.0);
  ASSERT_EQ(log.size(), 1U);
  EXPECT_THAT(log[0], testing::HasSubstr("[AUTO] DRAWER_OPEN, emp_code:1, cx_code:1, dr_code:3, "
                                         "automatic:1 [DESC] Drawer open, employee name:Ana, "
                                         "cashier name:Main"));
  // A card payment leaves the drawer shut.
  ASSERT_EQ(RegisterCashierMovement({.doc_type = 17,
                                     .doc_number = 9,
                                     .debt_entity_type = CashierEntity::kCashier,
                                     .debt_entity_number = 1,
                                     .credit_entity_type = CashierEntity::kOther,
                                     .pay_method = 2,
                                     .cashier_value = 8.0},
                                    false, nullptr, kAna, false),
            MovementResult::kStored);
  EXPECT_EQ(log.size(), 1U);
  ProgramSettings.Remove("DRAWERCASHONLY");
}

TEST_F(CashMovements, APurchaseMayTakeNoMoreThanTheTillHolds) {
  Fund(50.0);
  const auto purchase = [] {
    // The last two arguments name the receiving side, which ends up as the debt entity of the
    // stored row.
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
  // Nothing was typed as observations: the movement is named by the dialog.
  EXPECT_EQ(out[0].description, "Purchases");
  EXPECT_EQ(out[0].debt_entity_type, CashierEntity::kOther);
  EXPECT_EQ(out[0].debt_entity_number, 1);
  EXPECT_EQ(out[0].credit_entity_number, 1);
  EXPECT_DOUBLE_EQ(out[0].cashier_value, 20.0);
  EXPECT_EQ(JobsWith(Printed(1), DoubleSize("Purchase")).size(), 1U);

  {
    Operator ana(purchase);
    // The till holds 50.00 - 20.00 = 30.00 by now, so 40 is refused and the message gives the
    // 30.00 that is left.
    Purchase(ana, "40");
    EXPECT_TRUE(ana.Shows("Surpassed value in till: 30.00")) << ana.Sees();
    ana.Press("OK");
    ASSERT_TRUE(ana.Finished());
  }
  EXPECT_EQ(Movements(kTillOutgoing).size(), 1U);
  // With counting at the close the refusal does not tell what the till holds.
  ASSERT_TRUE(SetConfigInt("CXCONT", 1));
  Operator ana(purchase);
  // Over the 30.00 in the till by a fifth of a cent, which is still refused: the typed value is
  // not rounded to cents before the comparison.
  Purchase(ana, "30.002");
  EXPECT_TRUE(ana.Shows("Surpassed value in till")) << ana.Sees();
  EXPECT_FALSE(ana.Shows("30.00"));
  ana.Press("OK");
}

TEST_F(CashMovements, ALoanNeedsNoTillAndACouponDoes) {
  {
    Operator ana([] { LoanDialog(true); });
    EXPECT_EQ(ana.Title(), "Loan to cashier");
    // The till is empty here and the loan still goes through, because the money comes in. It is
    // booked as a till receipt with Rui's account on the giving side, hence his -15.00.
    ana.Choose("Rui Costa").Press("Loan").Type("15").PressKey(key::kEnter).Press("OK");
    EXPECT_TRUE(ana.Shows("Movement has been made.")) << ana.Sees();
    ana.Press("OK");
  }
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kEmployeeAccount, kRui), -15.0);
  EXPECT_EQ(Movements(kTillReceipt)[0].description, "Credit Coupon");
  // The other direction pays out of the till, which holds just the 15.00 of the loan above, so 16
  // is refused and no outgoing row is written.
  Operator ana([] { LoanDialog(false); });
  ana.Choose("Rui Costa").Press("Value").Type("16").PressKey(key::kEnter).Press("OK");
  EXPECT_TRUE(ana.Shows("Surpassed value in till: 15.00")) << ana.Sees();
  ana.Press("OK");
  EXPECT_TRUE(Movements(kTillOutgoing).empty());
}

}  // namespace
