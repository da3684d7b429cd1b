// Any sequence of the cash operations keeps the books straight: every movement is a double entry,
// the balances kept as movements arrive agree with the movements, each client's account agrees
// with them, and an operation that is refused leaves every table as it was.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "cash/cashier_opening.h"
#include "cash/cashier_opening_dialog.h"
#include "cash/clock_in.h"
#include "cash/safebag.h"
#include "core/format.h"
#include "core/settings.h"
#include "shop/cashier_movements.h"
#include "shop/employee_identification.h"
#include "support/cash_site.h"
#include "support/operator.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kOperations = 250;
constexpr int kClients[] = {3, 4};
// The client records start at -40.00 without a movement behind them, so the comparison with the
// movements has to add this offset back.
constexpr double kOpeningClientBalance = -40.0;

// Joins the raw bytes of the rows in table order, so a change in any field, an added or removed
// row or a new order gives a different string.
std::string Contents(const tabela& table) {
  std::string bytes;
  for (const RowView row : table) bytes.append(row.bytes());
  return bytes;
}

// The snapshot that a refused operation is held against. A table that an operation can write but
// that is not listed here could change on a refusal unnoticed.
std::string Books() {
  return Contents(cashier) + "|" + Contents(session) + "|" + Contents(gtrlses) + "|" +
         Contents(gtrlcaix) + "|" + Contents(gtrlmcli) + "|" + Contents(cashiertransport);
}

// Runs an operation as a person at the screen would, answering OK to whatever it shows.
template <typename Operation>
bool AtTheScreen(Operation operation) {
  // Declared before the operator, which writes to it through the lambda, so it outlives the
  // operator. It stays false if the operation never returns.
  bool done = false;
  Operator person([&] { done = operation(); });
  // Ten presses are the limit, so a screen that OK does not leave fails the expectation below and
  // does not loop forever.
  for (int presses = 0; !person.Finished() && presses < 10; ++presses) person.Press("OK");
  EXPECT_TRUE(person.Finished());
  return done;
}

// Draws random operations for one seed and compares the tables after each one. All random choices
// come from the one generator, so adding or removing a draw changes the rest of the sequence for
// every seed.
class CashBalances : public CashSite, public testing::WithParamInterface<unsigned> {
 protected:
  CashBalances() {
    for (const int client : kClients) {
      gtrlmcli.Insert({.code = client, .balance = kOpeningClientBalance});
    }
    // Amounts go up to 80.00, so two receipts can already take a till over this limit and the
    // warning path is run along with the plain one.
    ProgramSettings.SetDouble("WARNTILLVALUE", 100.0);
    EXPECT_TRUE(SetTerminalConfigInt("IMPSIS", 2));
  }
  // ProgramSettings is not part of the fixture, so the limit would otherwise still be set for the
  // tests that follow.
  ~CashBalances() override { ProgramSettings.Remove("WARNTILLVALUE"); }

  // Both ends are included: Pick(0, 3) gives 0, 1, 2 or 3.
  int Pick(int low, int high) { return std::uniform_int_distribution(low, high)(random); }
  // Drawn in whole cents, so 1234 becomes 12.34. Zero can come up too, which takes the operations
  // through their handling of empty amounts.
  double Amount() { return Pick(0, 8000) / 100.0; }
  int AnyEmployee() { return std::array{kAna, kRui, kEva}[Pick(0, 2)]; }
  int AnyCashier() { return Pick(1, 2); }

  // The debt side receives and the credit side gives. The fields of a braced list are evaluated in
  // the order written, so the draws inside one movement have a fixed order.
  CashierMovement RandomMovement() {
    const int cashier_code = AnyCashier();
    const CashierEntity till = CashierEntity::kCashier;
    const CashierEntity other = CashierEntity::kOther;
    switch (Pick(0, 5)) {
      case 0:  // A fund from compensation.
        return {.doc_type = kTillReceipt,
                .debt_entity_type = till,
                .debt_entity_number = cashier_code,
                .credit_entity_type = other,
                .credit_entity_number = 3,
                .pay_method = Pick(1, 2),
                .cashier_value = Amount()};
      case 1:  // A purchase paid from the till.
        return {.doc_type = kTillOutgoing,
                .debt_entity_type = other,
                .debt_entity_number = 1,
                .credit_entity_type = till,
                .credit_entity_number = cashier_code,
                .pay_method = 1,
                .cashier_value = Amount()};
      case 2:  // A loan from an employee.
        return {.doc_type = kTillReceipt,
                .debt_entity_type = till,
                .debt_entity_number = cashier_code,
                .credit_entity_type = CashierEntity::kEmployeeAccount,
                .credit_entity_number = AnyEmployee(),
                .pay_method = 1,
                .cashier_value = Amount()};
      case 3:  // A client pays his account.
        return {.doc_type = 19 + kMovementVariant,
                .doc_number = ++documents,
                .debt_entity_type = till,
                .debt_entity_number = cashier_code,
                .credit_entity_type = CashierEntity::kClientAccount,
                .credit_entity_number = kClients[Pick(0, 1)],
                .pay_method = Pick(1, 2),
                .cashier_value = Amount()};
      case 4:  // A sale put on a client's account.
        // Code 17 keeps the number it is given, and a repeated key is refused, so the running
        // counter keeps these sales apart.
        return {.doc_type = 17,
                .doc_number = ++documents,
                .debt_entity_type = CashierEntity::kClientAccount,
                .debt_entity_number = kClients[Pick(0, 1)],
                .credit_entity_type = other,
                .credit_entity_number = 0,
                .pay_method = 4,
                .cashier_value = Amount()};
      default:  // A cash sale.
        return {.doc_type = 17,
                .doc_number = ++documents,
                .debt_entity_type = till,
                .debt_entity_number = cashier_code,
                .credit_entity_type = other,
                .credit_entity_number = 0,
                .pay_method = Pick(1, 2),
                .cashier_value = Amount()};
    }
  }

  // One operation; false when it was refused.
  bool RandomOperation() {
    const int employee = AnyEmployee();
    const int cashier_code = AnyCashier();
    // In one case out of four nobody is identified at the terminal. Otherwise the identified
    // employee is drawn separately from the one who acts, so the two often differ.
    SetSessionEmployee(Pick(0, 3) == 0 ? kNoEmployee : AnyEmployee(), false);
    switch (Pick(0, 6)) {
      case 0:
        return AtTheScreen([&] {
          return OpenCashier(employee, cashier_code, Pick(0, 4),
                             Pick(0, 1) ? std::optional(Amount()) : std::nullopt) ==
                 OpenCashierResult::kOpened;
        });
      case 1:
        return AtTheScreen([&] {
          return ClockInEmployee(employee, cashier_code, Pick(0, 1) == 1, Amount(), 0,
                                 Pick(0, 1) == 1) == ClockInResult::kDone;
        });
      case 2:
        return AtTheScreen([&] {
          return CloseEmployeeSession(employee, Pick(0, 1) == 1, 0, CloseMode::kManual) ==
                 ClockOutResult::kDone;
        });
      case 3: {
        const CashierMovement movement = RandomMovement();
        return AtTheScreen([&] {
          return RegisterCashierMovement(movement, false, nullptr, employee, false) ==
                 MovementResult::kStored;
        });
      }
      case 4: {
        // Only 21 codes exist for roughly 36 withdrawals in a run of 250 operations, so the same
        // code is bound to be tried again in a typical run.
        SafebagWithdrawal bag{.code = Format("%08d", Pick(10000000, 10000020)),
                              .supervisors = {employee, employee}};
        bag.values[1] = Amount();
        // Half of the time this value is zero, so slips with one amount and slips with two are
        // both tried.
        bag.values[2] = Pick(0, 1) * Amount();
        // Leaves before the setting is touched. The caller counts this as a refusal, so the check
        // itself may not write to the books.
        if (ValidateSafebagCode(bag.code) != SafebagCodeCheck::kUsable) return false;
        // Only for the slip: with safebags on, every close would ask for one.
        ProgramSettings.SetString("SAFEBAG", "1,2");
        const bool done = AtTheScreen([&] { return PrintWithdrawalSlip(cashier_code, bag); });
        ProgramSettings.Remove("SAFEBAG");
        return done;
      }
      case 5: {
        // One draw in three passes a shift number. The other two pass none, and only those are
        // held to the empty till below.
        const std::optional<int> shift = Pick(0, 2) == 0 ? std::optional(Pick(0, 4)) : std::nullopt;
        const bool closes = !shift;
        const bool done = AtTheScreen([&] {
          return CloseCashierValues(cashier_code, Amount(), shift, employee, CloseMode::kManual);
        });
        if (done && closes) {
          // Whatever amount was counted, a finished close without a shift has to bring the till to
          // zero, so any difference must itself have been booked.
          EXPECT_NEAR(EntityBalance(CashierEntity::kCashier, cashier_code), 0.0, 1e-6);
        }
        return done;
      }
      default:
        return AtTheScreen([&] {
          return CloseCashierValues(cashier_code, Amount(), std::nullopt, employee,
                                    CloseMode::kForced);
        });
    }
  }

  void ExpectTheBooksAgree() {
    // Rebuilds each balance from the rows alone. A purchase of 20.00 from till 1 adds 20.00 to its
    // debt entity and takes 20.00 from till 1, so the whole map sums to zero.
    std::map<std::pair<CashierEntity, int>, double> scanned;
    for (const CashierMovement& row : cashier) {
      scanned[{row.debt_entity_type, row.debt_entity_number}] += row.cashier_value;
      scanned[{row.credit_entity_type, row.credit_entity_number}] -= row.cashier_value;
    }
    double total = 0;
    for (const auto& [entity, balance] : scanned) {
      EXPECT_NEAR(EntityBalance(entity.first, entity.second), balance, 1e-6);
      // Adds up the kept balances, not the scanned ones, so the zero below is a statement about
      // what EntityBalance returns.
      total += EntityBalance(entity.first, entity.second);
    }
    EXPECT_NEAR(total, 0.0, 1e-6);
    for (const int client : kClients) {
      // The client record has the opposite sign of the entity. After a payment of 25.00 the entity
      // stands at -25.00 and the record at -40 + 25 = -15.00.
      EXPECT_NEAR(gtrlmcli.FindByKey(client)->balance,
                  kOpeningClientBalance - EntityBalance(CashierEntity::kClientAccount, client),
                  1e-6)
          << "client " << client;
    }
  }

  // A failing seed can be repeated with the same build. Another standard library may turn the same
  // seed into other operations, since the distribution's algorithm is left to it.
  std::mt19937 random{GetParam()};
  int documents = 0;
};

TEST_P(CashBalances, AddUpAndARefusalChangesNothing) {
  int refused = 0;
  // Stops at the first failure, because once the books disagree each later step would report the
  // same difference again.
  for (int step = 0; step < kOperations && !HasFailure(); ++step) {
    // Taken before every operation, as only its result tells whether it was refused.
    const std::string before = Books();
    if (!RandomOperation()) {
      ++refused;
      EXPECT_EQ(Books(), before) << "step " << step;
    }
    Queued();
    ExpectTheBooksAgree();
  }
  // The sequence tries both sides of the rules.
  EXPECT_GT(refused, 0);
  // Together with the check above this keeps the test from passing emptily, with everything
  // refused or nothing refused.
  EXPECT_LT(refused, kOperations);
  EXPECT_GT(cashier.size(), 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CashBalances, testing::Values(1u, 2u, 3u, 4u));

}  // namespace
