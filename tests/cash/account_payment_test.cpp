/*
 * Follows a client's payment from the dialog or from PrintAccountPaymentReceipt to its results:
 * the cashier movement, the client's balance, the printed receipt and the queued message. A debt
 * is a negative balance, and a payment raises it towards zero. A refused payment must leave all of
 * these untouched, and a group payment is split into one movement for each client in debt.
 */
#include "cash/account_payment.h"

#include <gtest/gtest.h>

#include "cash/account_payment_dialog.h"
#include "screen/grob.h"
#include "shop/employee_identification.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"

namespace {

constexpr int kSystemPrinter = 2;

class AccountPayment : public CashSite {
 protected:
  AccountPayment() {
    Open(1, kAna);
    // Receipts go to the printer named here, which is why the tests look for jobs on
    // kSystemPrinter.
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", kSystemPrinter));
    gtrlmcli.Insert({.code = 7, .name = "Casa Lima", .tax_number = "501234567", .balance = -30});
  }
  // The amount passes from cashier 1 to the client's account; a test with another cashier changes
  // debt_entity_number.
  CashierMovement Payment(int client, double value) const {
    return {.doc_type = 19,
            .debt_entity_type = CashierEntity::kCashier,
            .debt_entity_number = 1,
            .credit_entity_type = CashierEntity::kClientAccount,
            .credit_entity_number = client,
            .pay_method = kCashPayMethod,
            .cashier_value = value};
  }
};

TEST_F(AccountPayment, AClientPaysHisDebtWithAReceipt) {
  Operator ana([] { AccountPaymentDialog(); });
  EXPECT_EQ(ana.Title(), "Account Payment");
  ana.Choose("Casa Lima");
  EXPECT_TRUE(ana.Shows("-30.00")) << ana.Sees();
  // Nothing can be paid until a value has been entered.
  EXPECT_FALSE(ana.Find("OK")->enabled());
  ana.Press("Value").Type("30").PressKey(key::kEnter).Press("OK");
  EXPECT_TRUE(ana.Shows("0.00")) << ana.Sees();
  // OK leaves the dialog open with the new balance, so Cancel just closes it and does not undo the
  // payment.
  ana.Press("Cancel");
  ASSERT_TRUE(ana.Finished());
  EXPECT_DOUBLE_EQ(gtrlmcli.FindByKey(7)->balance, 0.0);
  const std::vector<CashierMovement> rows = Movements(19);
  ASSERT_EQ(rows.size(), 1U);
  EXPECT_EQ(rows[0].description, "Receipt N.1");
  EXPECT_EQ(rows[0].doc_number, 1);
  EXPECT_EQ(rows[0].nif, "501234567");
  EXPECT_EQ(Printed(kSystemPrinter).size(), 1U);
  EXPECT_EQ(Queued(), std::vector<std::string>{"Operation complete."});
}

TEST_F(AccountPayment, ARefusedPaymentPrintsNothingAndIsNotReportedDone) {
  Open(2, kEva);
  // The session passes to Rui while cashier 2 stays Eva's, which is the reason for the refusal.
  SetSessionEmployee(kRui, false);
  CashierMovement payment = Payment(7, 30.0);
  payment.debt_entity_number = 2;
  // Starts as true, so that false can only come from the call.
  bool done = true;
  Operator rui([&] { done = PrintAccountPaymentReceipt(*gtrlmcli.FindByKey(7), payment, false); });
  rui.Press("OK");  // The cashier belongs to Eva.
  ASSERT_TRUE(rui.Finished());
  EXPECT_FALSE(done);
  EXPECT_TRUE(Printed(kSystemPrinter).empty());
  EXPECT_EQ(cashier.size(), 0);
  EXPECT_DOUBLE_EQ(gtrlmcli.FindByKey(7)->balance, -30.0);
}

TEST_F(AccountPayment, TheHeadOfAGroupPaysEveryDebtInFull) {
  gtrlmcli.Insert({.code = 8, .associate = 7, .name = "Lima Filho", .balance = -12.5});
  gtrlmcli.Insert({.code = 9, .associate = 7, .name = "Lima Neto", .balance = 0});
  const AccountBalance balance = ClientAccountBalance(*gtrlmcli.FindByKey(7));
  EXPECT_TRUE(balance.group);
  // The group's debts are added up: -30 for the head, -12.5 for client 8 and 0 for client 9.
  EXPECT_DOUBLE_EQ(balance.shown, -42.5);
  ASSERT_TRUE(PrintAccountPaymentReceipt(*gtrlmcli.FindByKey(7), Payment(7, 42.5), true));
  const std::vector<CashierMovement> rows = Movements(19);
  // Client 9 owes nothing and gets neither a movement nor a receipt number.
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(rows[0].description, "Receipt N.1");
  EXPECT_EQ(rows[1].description, "Receipt N.2");
  EXPECT_DOUBLE_EQ(gtrlmcli.FindByKey(7)->balance, 0.0);
  EXPECT_DOUBLE_EQ(gtrlmcli.FindByKey(8)->balance, 0.0);
  const auto receipts = Printed(kSystemPrinter);
  // Two movements share one printed job, which names the clients who paid.
  ASSERT_EQ(receipts.size(), 1U);
  EXPECT_TRUE(JobHas(receipts[0], "Lima Filho"));
  EXPECT_FALSE(JobHas(receipts[0], "Lima Neto"));
}

}  // namespace
