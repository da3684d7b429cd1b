/*
 * Tests the envelopes kept in the safe: placing, withdrawing and checking them. gtrlenv holds the
 * envelopes now in the safe and gtrlenvo the log of operations on them, so a withdrawal shrinks
 * the first and grows the second. The tests work partly through windows driven by an Operator and
 * partly by calling PlaceEnvelope and WithdrawEnvelope, then compare what the windows list with
 * both tables. The fixture fixes the business day and the employee, because both are printed with
 * the listed operations.
 */
#include "cash/financial_close/envelopes.h"

#include <gmock/gmock.h>

#include "cash/financial_close/morvena_module.h"
#include "cash/financial_close/new_envelope_dialog.h"
#include "core/translation.h"
#include "screen/grob.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "support/operator.h"
#include "support/table_fixture.h"

namespace {

using testing::ElementsAre;

class Envelopes : public TableTest {
 protected:
  Envelopes() {
    EXPECT_EQ(SetLogicDate(DateToDayNumber({2026, 3, 14})), SetLogicDateResult::kSet);
    SetSessionEmployee(kWaiter, false);
  }
  ~Envelopes() override { SetSessionEmployee(kNoEmployee, false); }

  // "New" in the management screen, with that code and value.
  static void PlaceNew(Operator& person, std::string_view code, std::string_view value) {
    person.Press("New");
    EXPECT_EQ(person.Title(), "New envelope");
    EXPECT_FALSE(person.Find("OK")->enabled());
    person.Press("Envelope code").Type(code).PressKey(key::kEnter);
    EXPECT_FALSE(person.Find("OK")->enabled());  // No value yet.
    person.Press("Value").Type(value).PressKey(key::kEnter);
    person.Press("OK");
  }
  // As the last cashier of a shift closes, the list is shown and left.
  static std::vector<std::string> CloseAShift() {
    // The rows are read while the window is open, since OK closes it. The check of the safe is
    // logged before the list is drawn, so the returned rows include the one that this call caused.
    std::vector<std::string> rows;
    Operator cashier([] { EnvelopeOperationsList(); });
    EXPECT_EQ(cashier.Title(), "Envelope operations");
    rows = cashier.Rows("Operation Code Value Date Employee");
    cashier.Press("OK");
    EXPECT_TRUE(cashier.Finished());
    return rows;
  }
};

TEST_F(Envelopes, TheFirstEnvelopeIsOneAndEveryShiftCloseSeesIt) {
  {
    Operator manager([] { EnvelopeManagementScreen(); });
    ASSERT_EQ(manager.Title(), "Envelope Management") << manager.Sees();
    PlaceNew(manager, "A17", "150");
    EXPECT_THAT(manager.Rows("Envelopes"), ElementsAre("A17"));
    manager.Press("OK");
    EXPECT_TRUE(manager.Finished());
  }
  ASSERT_EQ(gtrlenv.size(), 1);
  EXPECT_EQ(gtrlenv.GetRowCopyAt(0).envelope_codigo, 1);
  EXPECT_DOUBLE_EQ(gtrlenv.GetRowCopyAt(0).envelope_value, 150);

  CloseAShift();
  // Runs the clock for no time at all, so the second check gets the same time as the first.
  network.clock.RunForMs(0);
  const std::vector<std::string> rows = CloseAShift();
  // Both checks are kept, though they fall in the same second.
  EXPECT_THAT(rows, ElementsAre("Placed\tA17\t150.00\t14/03/2026\tAna",
                                "Seen\tA17\t \t14/03/2026\tAna", "Seen\tA17\t \t14/03/2026\tAna"));
  // One placing and two checks.
  EXPECT_EQ(gtrlenvo.size(), 3);
}

TEST_F(Envelopes, AWithdrawnCodeIsStillRefusedUntilTheLogEmpties) {
  ASSERT_EQ(PlaceEnvelope("B2", 80, GetLogicDate()).number, 1);
  ASSERT_TRUE(WithdrawEnvelope(gtrlenv.GetRowCopyAt(0), GetLogicDate()));
  EXPECT_TRUE(gtrlenv.empty());

  // The dialog's result is dropped: the refusal is judged by its message and by the tables.
  Operator manager([] { static_cast<void>(NewEnvelopeDialog()); });
  manager.Press("Envelope code").Type("B2").PressKey(key::kEnter);
  manager.Press("Value").Type("20").PressKey(key::kEnter);
  manager.Press("OK");
  EXPECT_TRUE(manager.Shows("Duplicate envelope")) << manager.Sees();
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrlenv.empty());
  // The placing and the withdrawal of B2; the refused attempt leaves no entry.
  EXPECT_EQ(gtrlenvo.size(), 2);
}

TEST_F(Envelopes, AWithdrawalIsConfirmedAndLogged) {
  ASSERT_EQ(PlaceEnvelope("C3", 60, GetLogicDate()).number, 1);
  ASSERT_EQ(PlaceEnvelope("C4", 70, GetLogicDate()).number, 2);
  Operator manager([] { EnvelopeManagementScreen(); });
  manager.Choose("C4").Press("Withdrawal");
  ASSERT_TRUE(manager.Shows("Confirm withdrawal from safe")) << manager.Sees();
  manager.Press("OK");
  EXPECT_THAT(manager.Rows("Envelopes"), ElementsAre("C3"));
  manager.Press("OK");
  EXPECT_TRUE(manager.Finished());
  // Looked up by operation and code together, as C4 also has an entry for its placing.
  EXPECT_TRUE(gtrlenvo.ExistsByKey(EnvelopeOperation::kRemoved, std::string("C4")));
}

TEST_F(Envelopes, AnEmptySafeIsSeenAsSuch) {
  EXPECT_THAT(CloseAShift(), ElementsAre("Seen\tEmpty safe.\t \t14/03/2026\tAna"));
}

}  // namespace
