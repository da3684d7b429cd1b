#include "cash/closed_process.h"

#include "past_documents_fixture.h"

namespace {

class ClosedProcess : public PastDocuments {
 protected:
  static constexpr int kOther = 8;

  ClosedProcess() { ClockedIn(kWaiter, 0); }

  static void ClockedIn(int employee, int abs_number, bool purse = false) {
    EXPECT_TRUE(session.InsertOrUpdate({.abs_number = abs_number,
                                        .shift_number = 1,
                                        .operation_type = SessionOperationType::kClockIn,
                                        .employee_code = employee}));
    static_cast<void>(gtrlses.InsertOrUpdate(
        {.codigo = employee, .caixa = kCashier, .bolsa = purse, .numero = 1}));
  }
};

TEST_F(ClosedProcess, APayMethodChangeMovesThePaymentAndItsMovement) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 2}}, {12, 0});
  ASSERT_DOUBLE_EQ(header.total, 12.30);

  EXPECT_EQ(ChangeClosedProcess(header.process, {.pay_method = kCard}), std::nullopt);

  EXPECT_EQ(fdocfooter.RowOrEmpty(header.process, 0).pay_method, kCard);
  const std::vector<CashierMovement> movements = MovementsOf(17);
  ASSERT_EQ(movements.size(), 1u);
  EXPECT_EQ(movements[0].pay_method, kCard);
  EXPECT_DOUBLE_EQ(movements[0].cashier_value, 12.30);
}

TEST_F(ClosedProcess, RefusalsWriteNothing) {
  const DocumentHeaderRow split = Closed(
      5, {{kBread, 2}}, {12, 0}, 1, {{.amount = 6.15, .method = 1}, {.amount = 6.15, .method = 2}});
  const DocumentHeaderRow single = Closed(6, {{kBread, 2}}, {12, 10});
  ClockedIn(kOther, 1000);  // After both documents.
  struct Case {
    int process;
    ClosedProcessChange change;
    std::string refusal;
  };
  for (const Case& c : {
           Case{split.process,
                {.pay_method = kCard},
                "Process was closed with more than one payment method."},
           Case{single.process, {.pay_method = 9}, "Process was closed to a client account."},
           Case{single.process,
                {.closing_employee = kOther},
                "The employee hadn't session when the table was closed."},
           Case{single.process, {.opening_employee = 99}, "Session already closed."},
           Case{424242, {.pay_method = kCard}, "Process not found."},
       }) {
    SCOPED_TRACE(c.refusal);
    const std::vector<FooterRow> payments = fdocfooter.Rows();
    const std::vector<CashierMovement> movements = cashier.Rows();
    EXPECT_NE(CheckClosedProcessChange(c.process, c.change), ClosedProcessRefusal::kNone);
    EXPECT_EQ(ChangeClosedProcess(c.process, c.change), c.refusal);
    EXPECT_EQ(fdocfooter.Rows(), payments);
    EXPECT_EQ(cashier.Rows(), movements);
  }
}

TEST_F(ClosedProcess, ANewCloserOnAPurseTakesThePurseMovement) {
  static_cast<void>(
      gtrlses.InsertOrUpdate({.codigo = kWaiter, .caixa = kCashier, .bolsa = true, .numero = 1}));
  const DocumentHeaderRow header = Closed(5, {{kBread, 2}}, {12, 0});
  ClockedIn(kOther, 0, true);
  ASSERT_EQ(MovementsOf(17).size(), 1u);
  ASSERT_EQ(MovementsOf(17)[0].debt_entity_type, CashierEntity::kEmployeePurse);

  EXPECT_EQ(ChangeClosedProcess(header.process, {.closing_employee = kOther}), std::nullopt);

  EXPECT_EQ(fdocheader.RowOrEmpty(header.process).closing_emp, kOther);
  EXPECT_EQ(MovementsOf(17)[0].debt_entity_number, kOther);
}

// A sale on a client's account whose settling movement is missing would leave the till on the
// old method while the payment moves.
TEST_F(ClosedProcess, ASaleOnAccountWithoutItsSettlementKeepsItsMethod) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 2}}, {12, 0});
  const CashierMovement movement = ChargeToClient();

  EXPECT_EQ(ChangeClosedProcess(header.process, {.pay_method = kCard}),
            "Cashier detail not found.");
  EXPECT_EQ(fdocfooter.RowOrEmpty(header.process, 0).pay_method, kCashPayMethod);

  ASSERT_TRUE(cashier.Insert({.doc_type = 30,
                              .doc_number = 1,
                              .abs_number = movement.abs_number,
                              .cashier_hour = movement.cashier_hour,
                              .debt_entity_type = CashierEntity::kCashier,
                              .debt_entity_number = kCashier,
                              .credit_entity_type = CashierEntity::kClientAccount,
                              .credit_entity_number = kClient,
                              .pay_method = kCashPayMethod,
                              .cashier_value = 12.30}));
  EXPECT_EQ(ChangeClosedProcess(header.process, {.pay_method = kCard}), std::nullopt);
  EXPECT_EQ(MovementsOf(17)[0].pay_method, kCard);
  EXPECT_EQ(MovementsOf(30)[0].pay_method, kCard);
}

}  // namespace

#include "cash/process_detail_screen.h"
#include "screen/grob.h"
#include "screen/toolbar_result.h"
#include "support/operator.h"

namespace {

class ProcessDetail : public ClosedProcess {
 protected:
  ~ProcessDetail() override { ClearExitRequest(); }
};

TEST_F(ProcessDetail, TheSinglePaymentChangesItsMethodAndTwoPaymentsCannot) {
  const DocumentHeaderRow split = Closed(
      5, {{kBread, 2}}, {12, 0}, 1, {{.amount = 6.15, .method = 1}, {.amount = 6.15, .method = 2}});
  const DocumentHeaderRow single = Closed(6, {{kBread, 2}}, {12, 10});
  const std::unique_ptr<DailyRecords> records = Today();
  {
    Operator cashier([&] { ProcessDetailScreen(split.process, *records, kWaiter); });
    ASSERT_EQ(cashier.Title(), "Process Detail");
    EXPECT_TRUE(cashier.Shows("Cash 6.15")) << cashier.Sees();
    EXPECT_FALSE(cashier.Find("Method")->enabled());
    cashier.PressKey(key::kEscape);
    ASSERT_TRUE(cashier.Finished());
  }
  ClearExitRequest();
  Operator person([&] { ProcessDetailScreen(single.process, *records, kWaiter); });
  person.Press("Method");
  ASSERT_EQ(person.Title(), "Pay Method");
  person.Choose("Card").Press("OK");
  EXPECT_TRUE(person.Shows("Card 12.30")) << person.Sees();
  person.PressKey(key::kEscape);
  ASSERT_TRUE(person.Finished());
  EXPECT_EQ(fdocfooter.RowOrEmpty(single.process, 0).pay_method, kCard);
  std::vector<std::pair<int, double>> methods;
  for (const CashierMovement& row : MovementsOf(17))
    methods.emplace_back(row.pay_method, row.cashier_value);
  EXPECT_THAT(methods, testing::UnorderedElementsAre(std::pair(1, 6.15), std::pair(kCard, 6.15),
                                                     std::pair(kCard, 12.30)));
}

}  // namespace

namespace {

// An employee clocked out ahead in the clock-in table does not disable the corrections.
TEST_F(ProcessDetail, TheEmployeeButtonsLookAtEveryoneClockedIn) {
  const DocumentHeaderRow header = Closed(5, {{kBread, 2}}, {12, 0});
  ASSERT_TRUE(gtrlses.InsertOrUpdate({.codigo = 1, .caixa = kCashier, .numero = 0}));
  const std::unique_ptr<DailyRecords> records = Today();
  Operator cashier([&] { ProcessDetailScreen(header.process, *records, kWaiter); });
  EXPECT_TRUE(cashier.Find("Opener")->enabled());
  EXPECT_TRUE(cashier.Find("Closer")->enabled());
  cashier.PressKey(key::kEscape);
  ASSERT_TRUE(cashier.Finished());
}

}  // namespace
