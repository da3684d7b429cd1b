/*
 * Follows a safebag withdrawal from the bag's code to the slips and cashier movements it leaves.
 * The fixture puts methods 1 and 3 on the safebag list, opens cashier 1 and logs an employee in.
 * Printing the slip is also what records the bag and uses up its code, and cancelling frees the
 * code again. The window tests run the dialog under a simulated operator, and one passes its
 * choice on to the printing.
 */
#include "cash/safebag.h"

#include <gmock/gmock.h>

#include "cash/safebag_dialog.h"
#include "core/settings.h"
#include "screen/grob.h"
#include "shop/employee_identification.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"

namespace {

class Safebag : public CashSite {
 protected:
  Safebag() {
    ProgramSettings.SetString("SAFEBAG", "1,3");
    // Method 3 is on the safebag list but not offered for pay, so the window test can tell the two
    // conditions apart.
    paymentmethod.Insert({.code = 3, .parent = 3, .rate = 1, .name = "Cheque", .forpay = false});
    EXPECT_TRUE(SetConfigInt("ZONABO", 2));
    gtrldata.Insert({.data = DateToDayNumber({2013, 12, 18})});
    Open(1, kAna);
    SetSessionEmployee(kAna, false);
  }
  // ProgramSettings outlives the fixture, so a key left here would reach later tests.
  ~Safebag() override { ProgramSettings.Remove("SAFEBAG"); }
};

TEST_F(Safebag, AWithdrawalPrintsTwoSlipsAndRecordsTheBag) {
  gtrldata.Clear();
  gtrldata.Insert({.data = DateToDayNumber({2013, 12, 18})});
  SafebagWithdrawal bag{.code = "12345678", .supervisors = {kAna, kAna}};
  bag.values[1] = 100.0;
  ASSERT_TRUE(PrintWithdrawalSlip(1, bag));
  const auto slips = Printed(1);
  ASSERT_EQ(slips.size(), 2U);
  EXPECT_EQ(slips[0], slips[1]);
  EXPECT_TRUE(JobHas(slips[0], DoubleSize("WITHDRAWAL")));
  EXPECT_TRUE(JobHas(slips[0], DoubleSize("CHECKDIGIT:       60")))
      << testing::PrintToString(slips[0]);
  EXPECT_TRUE(JobHas(slips[0], DoubleSize("Bag:  12345678")));
  const std::vector<CashierMovement> rows = Movements(kTransfer);
  // One amount under method 1 gives two movements of 100.00, one for method 1 and one for method
  // 0, in either order.
  ASSERT_EQ(rows.size(), 2U);
  std::vector<int> methods;
  for (const CashierMovement& row : rows) {
    methods.push_back(row.pay_method);
    // The description is the bag's code behind a leading 0. Cancelling turns that digit into 1 and
    // keeps the row, as the last check shows.
    EXPECT_EQ(row.description, "012345678");
    EXPECT_EQ(row.debt_entity_type, CashierEntity::kCashierCount);
    EXPECT_DOUBLE_EQ(row.cashier_value, 100.0);
  }
  EXPECT_THAT(methods, testing::UnorderedElementsAre(1, 0));
  EXPECT_EQ(SafebagCodeWarning(ValidateSafebagCode("12345678")),
            "Invalid barcode: already used today");

  // Cancelling frees the code for the day.
  EXPECT_THAT(CancellableWithdrawals(),
              testing::ElementsAre(std::pair<std::string, double>{"12345678", 100.0}));
  ASSERT_TRUE(CancelWithdrawal("12345678"));
  EXPECT_EQ(ValidateSafebagCode("12345678"), SafebagCodeCheck::kUsable);
  EXPECT_TRUE(CancellableWithdrawals().empty());
  EXPECT_EQ(Movements(kTransfer)[0].description, "112345678");
}

TEST_F(Safebag, BagCodesAndSettings) {
  // Thirteen digits must end in their EAN-13 check digit, but eight digits are not held to EAN-8:
  // 87654321 passes although its check digit would be 5. An empty code counts as invalid
  // characters, not as a wrong size.
  const struct {
    const char* code;
    SafebagCodeCheck check;
  } cases[] = {
      {"87654321", SafebagCodeCheck::kUsable},
      {"4006381333931", SafebagCodeCheck::kUsable},
      {"4006381333932", SafebagCodeCheck::kWrongChecksum},
      {"12345", SafebagCodeCheck::kWrongSize},
      {"123456789", SafebagCodeCheck::kWrongSize},
      {"1234a678", SafebagCodeCheck::kInvalidCharacters},
      {"", SafebagCodeCheck::kInvalidCharacters},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidateSafebagCode(c.code), c.check) << c.code;
  // The digits weigh 1 and 3 in turn: 4+0+3+1+3+9 = 20 and 3 x (0+6+8+3+3+3) = 69 make 89, so 1
  // brings the sum to 90.
  EXPECT_EQ(Ean13CheckDigit("400638133393"), 1);

  // Of this list only 3 switches a method on; 300, the x and the empty last entry are passed over
  // without losing the rest.
  ProgramSettings.SetString("SAFEBAG", "3,300, x,");
  const std::optional<SafebagMethods> methods = ReadSafebagSettings();
  ASSERT_TRUE(methods);
  for (int method = 0; method < kPayMethodCount; ++method) {
    EXPECT_EQ((*methods)[method], method == 3) << method;
  }
  ProgramSettings.SetString("SAFEBAG", " ");
  // A blank setting gives no value at all, rather than a list with every method off.
  EXPECT_FALSE(ReadSafebagSettings());
}

TEST_F(Safebag, AZeroWithdrawalPrintsAndRecordsNothing) {
  SafebagWithdrawal bag{.code = "12345678"};
  bag.values[2] = 30.0;  // Not a safebag method: not on the slip, not in its total.
  // Nothing to bag is a success, not a failure, so the return value alone does not tell that a
  // slip was printed.
  ASSERT_TRUE(PrintWithdrawalSlip(1, bag));
  EXPECT_TRUE(Printed(1).empty());
  EXPECT_EQ(cashier.size(), 0);
}

TEST_F(Safebag, TheWindowOffersTheListedMethodsForPayAndChecksTheCode) {
  std::optional<WithdrawalChoice> choice;
  PayMethodAmounts values{};
  values[1] = 25.0;
  // The dialog runs in the operator's callback while the test presses its keys, so choice is read
  // only after Finished.
  Operator ana([&] { choice = WithdrawalDialog(values, true, true, false); });
  EXPECT_EQ(ana.Title(), "Withdrawal");
  EXPECT_TRUE(ana.Shows("Cash")) << ana.Sees();
  EXPECT_FALSE(ana.Shows("Cheque"));  // Not offered for pay.
  EXPECT_FALSE(ana.Find("OK")->enabled());
  ana.Press("Safebag code").Type("12a").PressKey(key::kEnter);
  EXPECT_TRUE(ana.Shows("Invalid barcode: invalid characters")) << ana.Sees();
  // This OK answers the warning; the window's own OK stays disabled until a valid code is entered.
  ana.Press("OK");
  ana.Press("Safebag code").Type("12345678").PressKey(key::kEnter);
  ASSERT_TRUE(ana.Find("OK")->enabled());
  ana.Press("OK");
  ASSERT_TRUE(ana.Finished());
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->withdrawal.code, "12345678");
  EXPECT_DOUBLE_EQ(choice->withdrawal.values[1], 25.0);
  EXPECT_EQ(choice->cashier, 1);
  EXPECT_EQ(choice->withdrawal.supervisors, (std::pair{kAna, kAna}));
}

TEST_F(Safebag, AWithdrawalAtACloseKeepsTheCountOfTheMethodsThatAreNotBagged) {
  std::optional<WithdrawalChoice> choice;
  PayMethodAmounts counted{};
  counted[1] = 100.0;
  counted[2] = 40.0;  // Card: counted, but not put into the bag.
  Operator ana([&] { choice = WithdrawalDialog(counted, false, false, true); });
  ana.Press("Safebag code").Type("12345678").PressKey(key::kEnter);
  ana.Press("OK");
  ASSERT_TRUE(ana.Finished());
  ASSERT_TRUE(choice);
  EXPECT_DOUBLE_EQ(choice->withdrawal.values[1], 100.0);
  EXPECT_DOUBLE_EQ(choice->withdrawal.values[2], 40.0);

  ASSERT_TRUE(PrintWithdrawalSlip(1, choice->withdrawal));
  // 100.00 in the bag and 40.00 by card make 140.00. If the dialog dropped the card amount, the
  // close would count only 100.00.
  EXPECT_DOUBLE_EQ(CashierCountedTotal(1), 140.0);
}

}  // namespace
