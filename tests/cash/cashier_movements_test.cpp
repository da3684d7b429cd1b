/*
 * Checks the rules for registering cashier movements: who may touch a till, what is stored, which
 * balances change and which messages are queued. Each movement is one row that adds its value to
 * the debt side and takes it from the credit side, and clients also carry a running balance in
 * their own record. The fixture supplies three open cashiers, two employees, two clients and its
 * own counters. Messages go to a shared queue, so tests empty it before they count what one call
 * has queued.
 */
#include "shop/cashier_movements.h"

#include <gtest/gtest.h>

#include <random>

#include <map>
#include "core/error_queue.h"
#include "core/settings.h"
#include "shop/cashier_sessions.h"
#include "shop/day_stamp.h"
#include "support/cash_site.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kOwner = 1;
constexpr int kStranger = 2;

// The document number is left unset, so a test that depends on a certain number has to fill it in
// afterwards.
CashierMovement Movement(int doc_type, CashierEntity debt_type, int debt_number,
                         CashierEntity credit_type, int credit_number, double value,
                         int pay_method = kCashPayMethod) {
  return MakeMovement(doc_type, debt_type, debt_number, credit_type, credit_number, pay_method,
                      value, "");
}

// Empties the queue while reading it, so the next call returns only what was queued in between.
std::vector<QueuedMessage> TakeAllQueued() {
  std::vector<QueuedMessage> messages;
  while (std::optional<QueuedMessage> message = TakeQueuedMessage()) messages.push_back(*message);
  return messages;
}

class CashierMovements : public testing::Test {
 protected:
  void SetUp() override {
    DiscardQueuedMessages();
    // A counter that was never used starts at zero in the map, so its first increment by one gives
    // 1 and each fixture numbers its rows afresh.
    ReplaceCashCounterSource(
        [this](int counter, int increment) { return counters[counter] += increment; });
    // Cashier 1 is free to all; cashier 2 belongs to the employee who opened it.
    gtrlcaix.Insert({.codigo = 1, .dscr = "Main", .aberta = 1, .turno = 1});
    gtrlcaix.Insert({.codigo = 2, .dscr = "Bar", .aberta = 1, .turno = 1, .single_user = 1});
    gtrlcaix.Insert({.codigo = 3, .dscr = "Terrace", .aberta = 1, .turno = 1});
    gtrlmemp.Insert({.code = kOwner, .internal_name = "Ana"});
    // His category matches the group code of the access row below, whose option 527 is switched
    // off. That is what makes him the stranger for a till opened by somebody else.
    gtrlmemp.Insert({.code = kStranger, .internal_name = "Rui", .category = 2});
    gtrlaccs.Insert({.group_code = 2, .access_id = 527, .allow = 0});
    gtrlmcli.Insert({.code = 3});
    gtrlmcli.Insert({.code = 4});
    // Coupons of movements without a cashier side go to the system printer.
    ConfigureTwoPrinters(site);
    ASSERT_TRUE(SetTerminalConfigInt("IMPSIS", 2));
    // Records Ana as the one who opened cashier 2. The single-user rule looks for the opener, and
    // the cashier's row does not name one.
    ASSERT_TRUE(RegisterSessionOperation({.cashier_code = 2,
                                          .shift_number = 1,
                                          .operation_type = SessionOperationType::kCashierOpened,
                                          .employee_code = kOwner}));
  }
  void TearDown() override {
    // Done here and not at the end of the test that sets it, so it also happens when an ASSERT
    // leaves that test early.
    ProgramSettings.Remove("WARNTILLVALUE");
    // The installed source captures this fixture and must be gone before the fixture is destroyed.
    ReplaceCashCounterSource(nullptr);
  }

  std::map<int, std::int64_t> counters;

  TemporarySite site;
};

TEST_F(CashierMovements, AMovementIsOneRowAndBalancesBothSides) {
  ASSERT_EQ(RegisterCashierMovement(
                Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kOther, 3, 50.0),
                false, nullptr, kOwner, false),
            MovementResult::kStored);
  ASSERT_EQ(cashier.size(), 1);
  const CashierMovement row = cashier.GetRowCopyAt(0);
  // The movement was passed without a number, so this one was assigned while registering.
  EXPECT_GT(row.doc_number, 0);
  EXPECT_EQ(row.cashier_hour.size(), 5U);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kCashier, 1), 50.0);
  EXPECT_DOUBLE_EQ(EntityBalance(CashierEntity::kOther, 3), -50.0);
  // The 50.00 came from kOther number 3, so it counts as compensation for cashier 1 as well as in
  // its balance.
  EXPECT_DOUBLE_EQ(CashierCompensationNet(1), 50.0);
  EXPECT_EQ(MovementCouponName(row), "Handling Fund\aLEN 20");
  EXPECT_EQ(DefaultMovementTitle(row.doc_type), "Till Receipts\aLEN 20");
  EXPECT_EQ(FormatEntityName(row.credit_entity_type, row.credit_entity_number), "compensation");
  EXPECT_EQ(FormatEntityName(row.debt_entity_type, row.debt_entity_number), "Cashier 1");
}

TEST_F(CashierMovements, ZeroValuesAndVariants) {
  // A zero value reports kStored although no row is written, so a caller cannot take kStored as
  // proof that a row exists.
  EXPECT_EQ(RegisterCashierMovement(
                Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kOther, 0, 0.0),
                false, nullptr, kOwner, false),
            MovementResult::kStored);
  EXPECT_EQ(cashier.size(), 0);
  // A variant is tested as its plain code and stored as it is.
  ASSERT_EQ(
      RegisterCashierMovement(Movement(kTillReceipt + kMovementVariant, CashierEntity::kCashier, 1,
                                       CashierEntity::kOther, 0, 5.0),
                              false, nullptr, kOwner, false),
      MovementResult::kStored);
  ASSERT_EQ(cashier.size(), 1);
  // This is kTillReceipt plus kMovementVariant: the rules look at the plain code while the row
  // keeps the full one.
  EXPECT_EQ(cashier.GetRowCopyAt(0).doc_type, 133);
  EXPECT_GT(cashier.GetRowCopyAt(0).doc_number, 0);
  // The coupon's name depends on the two sides as well as on the code. The same transfer code has
  // the plain title "Transfer" when the sides are not known.
  EXPECT_EQ(MovementCouponName(Movement(kTransfer, CashierEntity::kEmployeePurse, 5,
                                        CashierEntity::kCashier, 1, 1.0)),
            "Handling of Purse\aLEN 20");
  EXPECT_EQ(DefaultMovementTitle(kTransfer), "Transfer\aLEN 20");
}

TEST_F(CashierMovements, ASingleUserCashierRefusesOtherEmployees) {
  EXPECT_TRUE(IsCashierAvailableToEmployee(kOwner, 2, false));
  EXPECT_FALSE(IsCashierAvailableToEmployee(kStranger, 2, false));
  EXPECT_TRUE(IsCashierAvailableToEmployee(kStranger, 1, false));
  // There is no cashier 9. A missing cashier counts as available here, so this check does not
  // replace one for existence.
  EXPECT_TRUE(IsCashierAvailableToEmployee(kStranger, 9, false));
  // Cashier 1 on the receiving side is free to all; the refusal comes from cashier 2 on the giving
  // side. One barred till is enough to refuse the whole movement.
  EXPECT_EQ(RegisterCashierMovement(
                Movement(kTransfer, CashierEntity::kCashier, 1, CashierEntity::kCashier, 2, 5.0),
                true, nullptr, kStranger, false),
            MovementResult::kRefused);
  EXPECT_EQ(cashier.size(), 0);
}

TEST_F(CashierMovements, ADuplicateKeyIsRefusedAndChangesNothing) {
  // Code 17 keeps the document number its writer gave it.
  CashierMovement payment =
      Movement(17, CashierEntity::kOther, 0, CashierEntity::kClientAccount, 3, 30.0);
  payment.doc_number = 42;
  ASSERT_TRUE(StoreCashierMovement(payment, true, kOwner, false));
  // The client is on the credit side, so his record goes up by 30.00, while EntityBalance for the
  // same account goes down.
  EXPECT_DOUBLE_EQ(gtrlmcli.FindByKey(3)->balance, 30.0);
  EXPECT_DOUBLE_EQ(gtrlmcli.FindByKey(3)->total_credit, 30.0);
  // Drops whatever the first storing queued, so that exactly one message is expected from the
  // refused repeat.
  TakeAllQueued();
  EXPECT_EQ(RegisterCashierMovement(payment, true, nullptr, kOwner, false),
            MovementResult::kRefused);
  EXPECT_EQ(cashier.size(), 1);
  // Still 30.00 and not 60.00: the duplicate is caught without the client's record keeping a
  // second payment.
  EXPECT_DOUBLE_EQ(gtrlmcli.FindByKey(3)->balance, 30.0);
  const std::vector<QueuedMessage> queued = TakeAllQueued();
  ASSERT_EQ(queued.size(), 1U);
  EXPECT_EQ(queued[0].text, "Duplicated key for new register. Table:" + cashier.name() + ".");
}

TEST_F(CashierMovements, AnUnknownClientIsReportedAndTheMovementStored) {
  // Client 77 has no record, so there is no running balance to update. The row is kept all the
  // same, and the message is the only sign of it.
  ASSERT_EQ(RegisterCashierMovement(
                Movement(19, CashierEntity::kCashier, 1, CashierEntity::kClientAccount, 77, 10.0),
                true, nullptr, kOwner, false),
            MovementResult::kStored);
  EXPECT_EQ(cashier.size(), 1);
  const std::vector<QueuedMessage> queued = TakeAllQueued();
  ASSERT_EQ(queued.size(), 1U);
  EXPECT_EQ(queued[0].text, "Cannot process movement: Unknown Client.");
}

TEST_F(CashierMovements, TheTillLimitCountsOnlyCashiersAndTrueCompensation) {
  // The warning compares the till's balance less its net compensation with this limit.
  ProgramSettings.SetDouble("WARNTILLVALUE", 100.0);
  // 150.00 from client 3 into cashier 3: client 3 is no compensation.
  ASSERT_EQ(RegisterCashierMovement(Movement(kTillReceipt, CashierEntity::kCashier, 3,
                                             CashierEntity::kClientAccount, 3, 150.0),
                                    true, nullptr, kOwner, false),
            MovementResult::kStored);
  EXPECT_DOUBLE_EQ(CashierCompensationNet(3), 0.0);
  // 150.00 - 0.00 is above 100.00, so the warning is queued, but the movement has been stored
  // already: the limit warns and does not refuse.
  EXPECT_EQ(TakeAllQueued(), (std::vector<QueuedMessage>{{{}, "Surpassed max value in till"}}));
  // Purse 3 is no till, though cashier 3 is above the limit.
  ASSERT_EQ(RegisterCashierMovement(Movement(kTransfer, CashierEntity::kEmployeePurse, 3,
                                             CashierEntity::kOther, 0, 10.0),
                                    true, nullptr, kOwner, false),
            MovementResult::kStored);
  EXPECT_TRUE(TakeAllQueued().empty());
  // A fund from compensation does not count against the till.
  ASSERT_EQ(RegisterCashierMovement(
                Movement(kTillReceipt, CashierEntity::kCashier, 1, CashierEntity::kOther, 3, 150.0),
                true, nullptr, kOwner, false),
            MovementResult::kStored);
  EXPECT_TRUE(TakeAllQueued().empty());
}

TEST_F(CashierMovements, ExclusionKeysNameTheGivingSideFirst) {
  // The cashier is on the credit side and so gives the money. Its type comes first in the
  // configuration key that is looked up.
  const CashierMovement sale =
      Movement(kTillOutgoing, CashierEntity::kOther, 0, CashierEntity::kCashier, 1, 1.0);
  EXPECT_FALSE(IsMovementCouponExcluded(sale));
  ASSERT_TRUE(SetConfigInt("EXCL04", 1));
  EXPECT_TRUE(IsMovementCouponExcluded(sale));
  // A negative value does not exclude the coupon, so the setting is more than a test for being
  // present or nonzero.
  ASSERT_TRUE(SetConfigInt("EXCL04", -1));
  EXPECT_FALSE(IsMovementCouponExcluded(sale));
}

TEST_F(CashierMovements, ShiftsAndUnknownCashiers) {
  for (const int shift : {1, 2}) {
    ASSERT_TRUE(RegisterSessionOperation({.cashier_code = 1,
                                          .shift_number = shift,
                                          .operation_type = SessionOperationType::kCashierOpened,
                                          .employee_code = kOwner}));
  }
  ASSERT_TRUE(RegisterSessionOperation({.cashier_code = 3,
                                        .shift_number = 2,
                                        .operation_type = SessionOperationType::kCashierOpened,
                                        .employee_code = kOwner}));
  // The lowest shift number without an opening is returned, not the highest plus one. Cashier 1
  // has used 1 and 2 and gets 3; cashier 3 has used only 2 and gets 1.
  EXPECT_EQ(GetCashierShift(1), 3);
  EXPECT_EQ(GetCashierShift(3), 1);
  EXPECT_EQ(GetEmployeeShift(kOwner), 1);
  const int rows = session.size();
  TakeAllQueued();
  // Cashier 9 has no row and is treated like a closed one: the call fails, adds no session row and
  // queues one internal error.
  EXPECT_FALSE(RegisterSessionOperation(
      {.cashier_code = 9, .operation_type = SessionOperationType::kClockIn}));
  EXPECT_EQ(session.size(), rows);
  EXPECT_EQ(TakeAllQueued(),
            (std::vector<QueuedMessage>{
                {ErrorType::kInternal, "Cannot do a register into a closed cashier."}}));
  // The session numbers are the counter's, one after the other.
  EXPECT_NE(session.GetRowCopyAt(0).abs_number, session.GetRowCopyAt(1).abs_number);
}

TEST_F(CashierMovements, ADocumentsTaxNumberComesFromItsPayments) {
  const DocumentHeaderRow header{.process = 70, .doc_type = 9, .doc_number = 12};
  // Without any payment the result is an empty string and not an error.
  EXPECT_EQ(FindDocumentByTypeAndNumber(cashier, header), "");
  CashierMovement paid = Movement(21, CashierEntity::kCashier, 1, CashierEntity::kOther, 0, 5.0);
  paid.doc_number = 12;
  paid.nif = "509";
  ASSERT_TRUE(StoreCashierMovement(paid, true, kOwner, false));
  // The second row differs from the first only in pay method and tax number, and that is enough
  // for both to be stored. The lookup then answers 501 from this row and not 509 from the first.
  paid.pay_method = 2;
  paid.nif = "501";
  ASSERT_TRUE(StoreCashierMovement(paid, true, kOwner, false));
  EXPECT_EQ(FindDocumentByTypeAndNumber(cashier, header), "501");
  // With the series mask the rows carry the variant and the process number.
  paid.doc_type = 121;
  // The header's process number, where the plain rows carry its document number 12. Once such a
  // row exists it is preferred to the two plain rows, which are still in the table.
  paid.doc_number = 70;
  paid.nif = "600";
  ASSERT_TRUE(StoreCashierMovement(paid, true, kOwner, false));
  EXPECT_EQ(FindDocumentByTypeAndNumber(cashier, header), "600");
}

// Whatever moves, money is neither made nor lost, and a refused movement leaves no trace.
TEST_F(CashierMovements, BalancesAddUpToZeroAfterAnySequence) {
  // Every entity that can be drawn is in this list, and the zero sum depends on it: a side left
  // out would keep its share of the money out of the total. The clients are the two that have
  // records, so that their balances can be compared.
  const std::vector<std::pair<CashierEntity, int>> entities = {
      {CashierEntity::kCashier, 1},       {CashierEntity::kCashier, 2},
      {CashierEntity::kCashier, 3},       {CashierEntity::kEmployeePurse, kOwner},
      {CashierEntity::kEmployeePurse, 5}, {CashierEntity::kClientAccount, 3},
      {CashierEntity::kClientAccount, 4}, {CashierEntity::kEmployeeAccount, kStranger},
      {CashierEntity::kOther, 0},         {CashierEntity::kOther, 1},
      {CashierEntity::kOther, 2},         {CashierEntity::kOther, 3},
      {CashierEntity::kCashierCount, 1}};
  // The tables are not emptied between seeds. Later seeds start from the balances of the earlier
  // ones and can also meet their keys again.
  for (const unsigned seed : {1U, 2U, 3U}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, entities.size() - 1);
    // From -5.00 to 200.00, so negative and zero values are drawn along with ordinary ones.
    std::uniform_int_distribution<int> cents(-500, 20000);
    const int codes[] = {17, kTillReceipt, kTillOutgoing, kTransfer, kTransfer + kMovementVariant};
    for (int step = 0; step < 60; ++step) {
      // Both sides are drawn from the same list and may turn out to be the same entity, in which
      // case the movement cancels itself out.
      const auto [debt_type, debt_number] = entities[pick(random)];
      const auto [credit_type, credit_number] = entities[pick(random)];
      CashierMovement movement =
          Movement(codes[random() % std::size(codes)], debt_type, debt_number, credit_type,
                   credit_number, cents(random) / 100.0, static_cast<int>(random() % 4));
      movement.doc_number = static_cast<int>(random() % 20);  // Code 17 may repeat a key.
      const int employee = random() % 2 == 0 ? kOwner : kStranger;
      // The state before the call, needed only if the movement turns out to be refused.
      const int rows = cashier.size();
      const ClientRow client3 = *gtrlmcli.FindByKey(3);
      const ClientRow client4 = *gtrlmcli.FindByKey(4);
      if (RegisterCashierMovement(movement, true, nullptr, employee, false) ==
          MovementResult::kRefused) {
        EXPECT_EQ(cashier.size(), rows);
        // Compared exactly and not within a tolerance, because a refused movement should not have
        // touched the stored number at all.
        EXPECT_EQ(gtrlmcli.FindByKey(3)->balance, client3.balance);
        EXPECT_EQ(gtrlmcli.FindByKey(4)->total_debt, client4.total_debt);
      }
      double sum = 0;
      // Each row adds and takes the same value, so the sum is zero after every step, whether or
      // not the movement was accepted.
      for (const auto& [type, number] : entities) sum += EntityBalance(type, number);
      ASSERT_NEAR(sum, 0.0, 1e-6);
      for (const int client : {3, 4}) {
        // The two clients start at zero in this fixture, so the record is simply the negated
        // entity balance, with no opening amount to add.
        ASSERT_NEAR(gtrlmcli.FindByKey(client)->balance,
                    -EntityBalance(CashierEntity::kClientAccount, client), 1e-6);
      }
    }
    PayMethodAmounts amounts{};
    // The same call returns the total and fills in the share of each pay method, and the shares
    // have to add up to that total.
    const double total = EntityBalance(CashierEntity::kCashier, 1, &amounts);
    double by_method = 0;
    for (const double amount : amounts) by_method += amount;
    EXPECT_NEAR(total, by_method, 1e-6);
  }
  // The random movements queue messages that no check here reads, and they would otherwise be left
  // in the shared queue.
  TakeAllQueued();
}

}  // namespace
