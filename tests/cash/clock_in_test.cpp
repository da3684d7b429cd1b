/*
 * Tests clocking employees in and out, and the cash that goes with it. ClockInEmployee can hand
 * over a fund, booked as a transfer from the cashier to the employee's purse, and
 * CloseEmployeeSession books what the purse holds back to the cashier. Both depend on the cashier
 * being open and, when money moves, on it accepting the acting employee. Refusals are therefore
 * checked against the session and movement tables as well as the returned result.
 */
#include "cash/clock_in.h"

#include <gmock/gmock.h>

#include "network/employees/clock_state.h"
#include "shop/cashier_movements.h"
#include "shop/employee_identification.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/dictionary/people.h"

namespace {

using testing::ElementsAre;

class ClockIn : public CashSite {
 protected:
  // Cashier 1 is open from the start, since without that each clock-in on it would end in
  // kCashierNotOpen.
  ClockIn() { Open(1, kAna); }
};

// The 20 goes out in one transfer and comes back in a second, so purse and cashier both end at 0.
// Printing the clock-in slip is a separate call, while the clock-out prints its own.
TEST_F(ClockIn, APurseLeavesTheCashierAtClockInAndComesBackAtClockOut) {
  ASSERT_EQ(ClockInEmployee(kEva, 1, true, 20.0, 0, false), ClockInResult::kDone);
  PrintClockInSlip(kEva);
  const auto slips = JobsWith(Printed(1), DoubleSize("CLOCK-IN"));
  ASSERT_EQ(slips.size(), 1U);
  EXPECT_TRUE(JobHas(slips[0], "Clock-in n.1 Cashier 1"));
  EXPECT_TRUE(JobHas(slips[0], "Handling Funds"));
  ASSERT_TRUE(session.ExistsByFields(&SessionOperation::employee_code, kEva,
                                     &SessionOperation::operation_type,
                                     SessionOperationType::kClockIn));
  ASSERT_EQ(Movements(kTransfer).size(), 1U);
  EXPECT_DOUBLE_EQ(Movements(kTransfer)[0].cashier_value, 20.0);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kEmployeePurse, kEva), 20.0);
  EXPECT_TRUE(IsEmployeeClockedIn(kEva));

  ASSERT_EQ(CloseEmployeeSession(kEva, false, 0, CloseMode::kManual), ClockOutResult::kDone);
  EXPECT_TRUE(session.ExistsByFields(&SessionOperation::employee_code, kEva,
                                     &SessionOperation::operation_type,
                                     SessionOperationType::kClockOut));
  ASSERT_EQ(Movements(kTransfer).size(), 2U);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kEmployeePurse, kEva), 0.0);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 1), 0.0);
  // The row is kept after the clock-out with numero 0, which means clocked out. Existence of the
  // row alone therefore does not tell who is at work, and the next clock-in still gets shift 2.
  EXPECT_EQ(gtrlses.FindByKey(kEva)->numero, 0);
  EXPECT_FALSE(IsEmployeeClockedIn(kEva));
  EXPECT_EQ(JobsWith(Printed(1), DoubleSize("CLOCK-OUT")).size(), 1U);

  // The next clock-in of the day is the next shift.
  ASSERT_EQ(ClockInEmployee(kEva, 1, false, 0, 0, false), ClockInResult::kDone);
  EXPECT_EQ(gtrlses.FindByKey(kEva)->numero, 2);
}

// Cashier 3 exists but is closed and cashier 9 has no row, and both give the same result. The
// counts taken before the loop must still hold after it.
TEST_F(ClockIn, RefusalsWriteNothing) {
  gtrlcaix.Insert({.codigo = 3, .dscr = "Closed"});
  // Eva clocks in without a fund, so the movement table is still empty when the refusals begin.
  ASSERT_EQ(ClockInEmployee(kEva, 1, false, 0, 0, false), ClockInResult::kDone);
  const int sessions = session.size();
  const struct {
    int employee, cashier;
    ClockInResult result;
  } cases[] = {
      {77, 1, ClockInResult::kUnknownEmployee},
      {kRui, 3, ClockInResult::kCashierNotOpen},
      {kRui, 9, ClockInResult::kCashierNotOpen},
      {kEva, 1, ClockInResult::kAlreadyClockedIn},
  };
  for (const auto& c : cases) {
    // A fund of 5 is asked for in each case, so a check made too late would show up as a stray
    // movement.
    EXPECT_EQ(ClockInEmployee(c.employee, c.cashier, true, 5.0, 0, false), c.result)
        << c.employee << " on " << c.cashier;
  }
  EXPECT_EQ(session.size(), sessions);
  EXPECT_EQ(cashier.size(), 0);
  EXPECT_EQ(CloseEmployeeSession(kRui, false, 0, CloseMode::kManual),
            ClockOutResult::kNotClockedIn);
}

// Cashier 2 belongs to Ana, and the current employee is Rui, so it refuses the fund meant for Eva.
// This has to be found out before the session is written, or Eva would be clocked in without her
// money.
TEST_F(ClockIn, AFundOnAnotherEmployeesSingleUserCashierFailsWithoutWritingAnything) {
  Open(2, kAna);
  SetSessionEmployee(kRui, false);
  ClockInResult result = ClockInResult::kDone;
  Operator rui([&] { result = ClockInEmployee(kEva, 2, true, 20.0, 0, false); });
  EXPECT_TRUE(rui.Shows("This cashier was assigned to user: Ana")) << rui.Sees();
  rui.Press("OK");
  ASSERT_TRUE(rui.Finished());
  EXPECT_EQ(result, ClockInResult::kCashierNotAvailable);
  EXPECT_FALSE(gtrlses.ExistsByKey(kEva));
  EXPECT_FALSE(session.ExistsByFields(&SessionOperation::employee_code, kEva));
  EXPECT_EQ(cashier.size(), 0);
  // Without a fund there is nothing to refuse.
  EXPECT_EQ(ClockInEmployee(kEva, 2, false, 0, 0, false), ClockInResult::kDone);
}

// Who acts for the purse depends on where the clock-out comes from. A remote one acts as the
// employee clocking out, so Eva may return her 15 to her own cashier although Rui is the current
// employee.
TEST_F(ClockIn, ARemoteClockOutBooksThePurseForTheClockingEmployee) {
  Open(2, kEva);
  SetSessionEmployee(kEva, false);
  ASSERT_EQ(ClockInEmployee(kEva, 2, true, 15.0, 7, false), ClockInResult::kDone);
  // Somebody else is at the server when the hand-held asks.
  SetSessionEmployee(kRui, false);
  ASSERT_EQ(CloseEmployeeSession(kEva, true, 0, CloseMode::kManual), ClockOutResult::kDone);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kEmployeePurse, kEva), 0.0);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 2), 0.0);
  // At the terminal the acting employee is the current one, whom the cashier refuses.
  ASSERT_EQ(ClockInEmployee(kEva, 2, false, 0, 0, true), ClockInResult::kDone);
  ClockOutResult result = ClockOutResult::kDone;
  // With false as the second argument Rui is the one acting, and the cashier refuses him even
  // though Eva has no fund this time. She has to stay clocked in after the refusal.
  Operator rui([&] { result = CloseEmployeeSession(kEva, false, 0, CloseMode::kManual); });
  rui.Press("OK");
  ASSERT_TRUE(rui.Finished());
  EXPECT_EQ(result, ClockOutResult::kCashierNotAvailable);
  EXPECT_TRUE(IsEmployeeClockedIn(kEva));
}

// The purse receives 10 in method 1 at clock-in and 4.5 in method 2 by a separate transfer. The
// return is split by method, since one movement carries a single pay method.
TEST_F(ClockIn, APurseInTwoPayMethodsReturnsInTwoMovements) {
  ASSERT_EQ(ClockInEmployee(kEva, 1, true, 10.0, 0, false), ClockInResult::kDone);
  // The purse is on the debit side because it receives the money.
  ASSERT_EQ(RegisterCashierMovement({.doc_type = kTransfer,
                                     .debt_entity_type = CashierEntity::kEmployeePurse,
                                     .debt_entity_number = kEva,
                                     .credit_entity_type = CashierEntity::kCashier,
                                     .credit_entity_number = 1,
                                     .pay_method = 2,
                                     .cashier_value = 4.5},
                                    false, nullptr, kAna, false),
            MovementResult::kStored);
  ASSERT_EQ(CloseEmployeeSession(kEva, false, 0, CloseMode::kManual), ClockOutResult::kDone);
  std::vector<std::pair<int, double>> returned;
  for (const CashierMovement& row : Movements(kTransfer)) {
    // Transfers in both directions share one document type. Only those with the purse on the
    // credit side are returns, which leaves out the two that filled it.
    if (row.credit_entity_type == CashierEntity::kEmployeePurse) {
      returned.emplace_back(row.pay_method, row.cashier_value);
    }
  }
  EXPECT_THAT(returned, ElementsAre(std::pair{1, 10.0}, std::pair{2, 4.5}));
  // Index 2 is the first return, after the two transfers that filled the purse.
  EXPECT_EQ(Movements(kTransfer)[2].description.substr(0, 6), "Ca Eva");
}

}  // namespace
