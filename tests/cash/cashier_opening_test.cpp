/*
 * Drives a cashier through opening, sales and closing on a test site, then checks the rows,
 * balances, printed jobs and queued messages left behind. OpenCashier sets the shift and brings in
 * the opening money. CloseCashierValues moves the balance out to compensation and transport, and
 * the next opening takes the transport back in. Calls that put up a window run inside an Operator,
 * which presses the buttons and must finish before their result is read. Both functions answer
 * from what earlier calls stored for the same cashier, so the order of calls within a test
 * matters.
 */
#include "cash/cashier_opening.h"

#include <gmock/gmock.h>

#include "cash/cashier_opening_dialog.h"
#include "shop/cashier_sessions.h"
#include "shop/employee_identification.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

// Movements name their entities by plain int, so the enumerator is cast once here to stand on the
// credit side of a sale.
constexpr int kSales = static_cast<int>(OtherEntity::kSales);

class CashierOpening : public CashSite {
 protected:
  // Books a sale with the cashier on the debit side, which raises its balance by value. The helper
  // returns void because ASSERT_EQ needs that, and a failed assertion leaves only this helper, so
  // the calling test still runs on.
  void Sell(int cashier_code, double value, int pay_method = kCashPayMethod) {
    ASSERT_EQ(RegisterCashierMovement({.doc_type = 17,
                                       .doc_number = ++sale_number,
                                       .debt_entity_type = CashierEntity::kCashier,
                                       .debt_entity_number = cashier_code,
                                       .credit_entity_type = CashierEntity::kOther,
                                       .credit_entity_number = kSales,
                                       .pay_method = pay_method,
                                       .cashier_value = value},
                                      false, nullptr, kAna, false),
              MovementResult::kStored);
  }
  // Collects pay method and value of the closing movements that went to one of the "other"
  // entities, in table order. The entity type is compared as well as the number, since a cashier
  // could carry the same number.
  std::vector<std::pair<int, double>> Closing(int to) const {
    std::vector<std::pair<int, double>> found;
    for (const CashierMovement& row : Movements(kTillOutgoing)) {
      if (row.debt_entity_type == CashierEntity::kOther && row.debt_entity_number == to) {
        found.emplace_back(row.pay_method, row.cashier_value);
      }
    }
    return found;
  }

  // Incremented before use, so the first sale is number 1. Each test gets a new fixture and starts
  // again from there.
  int sale_number = 0;
};

// Sales of 230 in method 1 and 40 in method 2 are closed with 50 to carry over. Method 1 is split
// into 230 - 50 = 180 for compensation and 50 for transport, while the 40 goes whole to
// compensation. Together that is 270, which brings the cashier to 0.
TEST_F(CashierOpening, AClosePutsTheBalanceAsideAndTheNextOpeningTakesTheTransport) {
  ASSERT_EQ(OpenCashier(kAna, 1, 1, std::nullopt), OpenCashierResult::kOpened);
  EXPECT_EQ(gtrlcaix.FindByKey(1)->turno, 1);
  Sell(1, 230.0);
  Sell(1, 40.0, 2);
  ASSERT_TRUE(CloseCashierValues(1, 50.0, std::nullopt, kAna, CloseMode::kManual));
  EXPECT_THAT(Closing(static_cast<int>(OtherEntity::kCompensation)),
              testing::ElementsAre(std::pair{1, 180.0}, std::pair{2, 40.0}));
  EXPECT_THAT(Closing(static_cast<int>(OtherEntity::kTransport)),
              testing::ElementsAre(std::pair{1, 50.0}));
  EXPECT_TRUE(session.ExistsByFields(&SessionOperation::cashier_code, 1,
                                     &SessionOperation::operation_type,
                                     SessionOperationType::kCashierClosed));
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 1), 0.0);
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 0);
  // The key is the cashier code followed by the pay method, so this is the method 1 transport of
  // cashier 1.
  EXPECT_DOUBLE_EQ(cashiertransport.FindByKey(1, 1)->value, 50.0);

  // Only the employee is passed in: the window itself finds the amount to bring back and proposes
  // the shift after the one just closed.
  Operator ana([] { CashierOpeningDialog(kAna); });
  EXPECT_EQ(ana.Title(), "Cashier Openning");
  EXPECT_TRUE(ana.Shows("Balance")) << ana.Sees();
  EXPECT_TRUE(ana.Shows("50.00")) << ana.Sees();
  EXPECT_TRUE(ana.Shows("2")) << ana.Sees();  // The next shift.
  ana.Press("OK");
  ASSERT_TRUE(ana.Finished());
  EXPECT_EQ(gtrlcaix.FindByKey(1)->turno, 2);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 1), 50.0);
  // The transport stays for the reports.
  EXPECT_TRUE(cashiertransport.ExistsByKey(1, 1));
}

// Shifts outside the range are pulled to its nearest end, 0 to 1 and 12 to 9. Once shift 9 has
// been used, a lower one is refused for the rest of the day.
TEST_F(CashierOpening, TheShiftStaysWithinOneToNineAndNeverGoesBack) {
  ASSERT_EQ(OpenCashier(kAna, 1, 0, std::nullopt), OpenCashierResult::kOpened);
  EXPECT_EQ(gtrlcaix.FindByKey(1)->turno, 1);
  ASSERT_TRUE(CloseCashierValues(1, 0, std::nullopt, kAna, CloseMode::kManual));
  ASSERT_EQ(OpenCashier(kAna, 1, 12, std::nullopt), OpenCashierResult::kOpened);
  EXPECT_EQ(gtrlcaix.FindByKey(1)->turno, 9);
  // Closed again so that aberta is 0 before the loop, which then proves that a refused opening
  // leaves it at 0.
  ASSERT_TRUE(CloseCashierValues(1, 0, std::nullopt, kAna, CloseMode::kManual));

  // Shift 1 was used today; 0 is taken as 1.
  for (const int shift : {1, 0}) {
    // Starts as the opposite of the expected answer, so the check below cannot pass unless the
    // call really returned a refusal.
    OpenCashierResult result = OpenCashierResult::kOpened;
    Operator ana([&] { result = OpenCashier(kAna, 1, shift, std::nullopt); });
    EXPECT_TRUE(ana.Shows("Cashier was opened today on superior shift.")) << ana.Sees();
    ana.Press("OK");
    EXPECT_EQ(result, OpenCashierResult::kShiftUsed);
    EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 0);
  }
}

// Giving CloseCashierValues a shift turns the close into a transfer: the cashier is closed and
// opened again on that shift in one call. The new shift must be above the current one, so from
// shift 1 both 0 and 1 are refused.
TEST_F(CashierOpening, AShiftTransferRefusesAShiftAlreadyUsedOrNone) {
  ASSERT_EQ(OpenCashier(kAna, 1, 1, std::nullopt), OpenCashierResult::kOpened);
  Sell(1, 30.0);
  for (const int shift : {0, 1}) {
    // The movement count is taken before the attempt, because a refusal must come before the first
    // closing movement is written. Otherwise the till would be emptied while its shift stayed
    // open.
    const int rows = cashier.size();
    bool done = true;
    Operator ana([&] { done = CloseCashierValues(1, 10.0, shift, kAna, CloseMode::kManual); });
    EXPECT_TRUE(ana.Shows("Cashier was opened today on superior shift.")) << ana.Sees();
    ana.Press("OK");
    EXPECT_FALSE(done);
    EXPECT_EQ(cashier.size(), rows);
    EXPECT_EQ(gtrlcaix.FindByKey(1)->turno, 1);
  }
  // Shift 2 is accepted. Of the 30 sold, the 10 given as transport is back in the cashier when the
  // new shift begins, so aberta is 1 and the balance is 10, not 0.
  ASSERT_TRUE(CloseCashierValues(1, 10.0, 2, kAna, CloseMode::kManual));
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 1);
  EXPECT_EQ(gtrlcaix.FindByKey(1)->turno, 2);
  EXPECT_TRUE(session.ExistsByFields(&SessionOperation::shift_number, 2,
                                     &SessionOperation::operation_type,
                                     SessionOperationType::kCashierOpened));
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 1), 10.0);
}

// An amount passed to OpenCashier, here 25, becomes the opening balance. Closing must empty the
// cashier whether it was opened by nobody or by an employee other than the one at the terminal.
TEST_F(CashierOpening, ASingleUserCashierIsClosedInTheNameOfTheEmployeeChecked) {
  // Opened automatically, by nobody.
  ASSERT_EQ(OpenCashier(kNoEmployee, 2, 1, 25.0), OpenCashierResult::kOpened);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 2), 25.0);
  ASSERT_TRUE(CloseCashierValues(2, 0, std::nullopt, kNoEmployee, CloseMode::kAutomatic));
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 2), 0.0);
  EXPECT_EQ(gtrlcaix.FindByKey(2)->aberta, 0);

  // Opened by Eva; Ana at the terminal closes it for her.
  ASSERT_EQ(OpenCashier(kEva, 2, 2, 25.0), OpenCashierResult::kOpened);
  // Makes Ana the current employee while the close below names Eva. The check has to follow the
  // employee passed in, or Eva's cashier would refuse to be closed.
  SetSessionEmployee(kAna, false);
  ASSERT_TRUE(CloseCashierValues(2, 0, std::nullopt, kEva, CloseMode::kManual));
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 2), 0.0);
}

// Ana has no fund and gets the stored transport of 50. Eva's fund of 100 is used in its place and
// not added to it, so she opens with 100 and not 150.
TEST_F(CashierOpening, AFixedFundReplacesTheTransport) {
  // This is a copy of the row, so the fund counts only after Update has written it back.
  EmployeeRow eva = *gtrlmemp.FindByKey(kEva);
  eva.cashierfund = 100.0;
  ASSERT_TRUE(gtrlmemp.Update(eva));
  ASSERT_TRUE(cashiertransport.Insert({.code = 1, .pay_method = 1, .value = 50.0}));
  EXPECT_DOUBLE_EQ(GetCashierOpeningValues(kAna, 1, nullptr), 50.0);
  // Cleared first and indexed by pay method. The parameter is optional, as the call for Ana passes
  // nullptr.
  PayMethodAmounts amounts{};
  EXPECT_DOUBLE_EQ(GetCashierOpeningValues(kEva, 1, &amounts), 100.0);
  EXPECT_DOUBLE_EQ(amounts[kCashPayMethod], 100.0);
  ASSERT_EQ(OpenCashier(kEva, 1, 1, std::nullopt), OpenCashierResult::kOpened);
  EXPECT_EQ(GetCashierOpeningEmployee(1), kEva);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 1), 100.0);
}

// With CXCONT set to 1 the close wants a manual count. The automatic mode has nobody to do it and
// refuses, leaving the cashier open, while the forced mode closes with a counted total of 0.
TEST_F(CashierOpening, AnAutomaticCloseThatWouldNeedACountRefusesAndAForcedOneSkipsIt) {
  ASSERT_EQ(OpenCashier(kAna, 1, 1, std::nullopt), OpenCashierResult::kOpened);
  Sell(1, 12.0);
  ASSERT_TRUE(SetConfigInt("CXCONT", 1));
  // Called only to empty the queue, so that the next call returns the refusal alone and not
  // messages left from the opening.
  Queued();
  EXPECT_FALSE(CloseCashierValues(1, 0, std::nullopt, kAna, CloseMode::kAutomatic));
  EXPECT_EQ(Queued(), std::vector<std::string>{
                          "The day cannot be auto closed because its need to do manually the "
                          "safebag"});
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 1);
  ASSERT_TRUE(CloseCashierValues(1, 0, std::nullopt, kAna, CloseMode::kForced));
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 0);
  EXPECT_DOUBLE_EQ(CashierCountedTotal(1), 0.0);
  // Nothing was counted, but the actual values still print against what the till should hold.
  EXPECT_EQ(JobsWith(Printed(1), DoubleSize("ACTUAL VALUES")).size(), 1u);
  // A closed cashier is a refusal that the automatic close collects.
  EXPECT_FALSE(CloseCashierValues(1, 0, std::nullopt, kAna, CloseMode::kAutomatic));
  // In automatic mode the reason is queued under a common heading instead of shown in a window, so
  // no Operator is needed here.
  EXPECT_EQ(Queued(),
            std::vector<std::string>{"Day can't be auto closed due to:\nClosed cashier."});
}

// The session row puts Rui on cashier 1 with a shift number other than 0, which is what counts as
// clocked in. Such a row blocks the close whoever asks for it.
TEST_F(CashierOpening, TheCloseWindowRefusesWhileEmployeesAreClockedIn) {
  ASSERT_EQ(OpenCashier(kAna, 1, 1, std::nullopt), OpenCashierResult::kOpened);
  ASSERT_TRUE(gtrlses.Insert({.codigo = kRui, .caixa = 1, .numero = 1}));
  // Starts as true, so the final check proves that the dialog returned false.
  bool closed = true;
  Operator ana([&] { closed = CashierCloseDialog(kAna, false, CloseMode::kManual); });
  EXPECT_EQ(ana.Title(), "Closing of Cashier");
  // Refused at once: nobody is asked to confirm a close that cannot be done.
  ana.Press("OK");
  EXPECT_NE(ana.Title(), "Confirmation");
  EXPECT_TRUE(ana.Shows("There are employees clocked-in for this cashier.")) << ana.Sees();
  ana.Press("OK");
  ASSERT_TRUE(ana.Finished());
  EXPECT_FALSE(closed);
  EXPECT_EQ(gtrlcaix.FindByKey(1)->aberta, 1);
}

}  // namespace
