// The windows of the financial close that the manager fills by hand: the day's expenses, the
// external movements, and the module's configuration.

#include <gmock/gmock.h>

#include "cash/financial_close/financial_close_rows.h"
#include "cash/financial_close/financial_close_steps.h"
#include "cash/financial_close/morvena_module.h"
#include "cash/financial_close/step_buttons_screen.h"
#include "core/error_queue.h"
#include "core/settings.h"
#include "support/operator.h"
#include "support/table_fixture.h"
#include "tabledb/dictionary/dictionary.h"

namespace {

using testing::ElementsAre;
using testing::FieldsAre;

constexpr CommandCode kForward = StepButtons::kForward;
// The codes belong to the window: here 3 adds and 4 removes, while in the deposits window 2 adds
// and 3 removes.
constexpr CommandCode kAdd = 3;
constexpr CommandCode kRemove = 4;

// Besides the two values, this gives the rate code and the document text, which an expense row
// carries as well.
std::vector<std::tuple<int, int, int, std::string, double, double>> CloseRows() {
  std::vector<std::tuple<int, int, int, std::string, double, double>> rows;
  for (const FinancialCloseRow& row : fechofin) {
    rows.emplace_back(row.codigo, row.nseq, row.taxa, row.ndoc, row.valor, row.valor2);
  }
  return rows;
}

// Offers two rates, 23 % and 6 %, and two kinds of account: those with used 1 are expenses, and
// the one with used 2 is an external movement.
class MovementWindows : public TableTest {
 protected:
  MovementWindows() {
    EXPECT_TRUE(iva_dat.Insert({.code = 1, .tax = 23}));
    EXPECT_TRUE(iva_dat.Insert({.code = 2, .tax = 6}));
    EXPECT_TRUE(ccontas_dat.Insert({.code = 61, .name = "Fish market", .used = 1}));
    EXPECT_TRUE(ccontas_dat.Insert({.code = 62, .name = "Cleaning", .used = 1}));
    EXPECT_TRUE(ccontas_dat.Insert({.code = 71, .name = "Bank transfer in", .used = 2}));
  }
  ~MovementWindows() override { DiscardQueuedMessages(); }

  // Tells the window which step it stands for. The windows take it by reference from the fixture,
  // which outlives the Operators.
  StepPlace place{.step = 3};
};

TEST_F(MovementWindows, AnExpenseTakesItsAccountDocumentAndTheRateThatItsVatGives) {
  int direction = 0;
  Operator manager([&] { direction = ExpensesStep(place); });
  ASSERT_EQ(manager.Title(), "Expenses") << manager.Sees();
  manager.Choose("Fish market");
  // The document text and the VAT are stored with the row; the list shows just the account and the
  // total.
  manager.Press("Document N#").Type("FT 2024/118").PressKey(key::kEnter);
  manager.Press("Value w/t VAT").Type("100").PressKey(key::kEnter);
  manager.Press("VAT").Type("23").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("23.0%")) << manager.Sees();
  manager.PressCode(kAdd);
  // A VAT that is no rate of the site adds nothing.
  manager.Choose("Cleaning");
  manager.Press("Value w/t VAT").Type("50").PressKey(key::kEnter);
  // 7 on 50 is 14 %, far from both 6 % and 23 %, so no rate is shown. The 3 typed next is exactly
  // 6 %.
  manager.Press("VAT").Type("7").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("---")) << manager.Sees();
  manager.Press("VAT").Type("3").PressKey(key::kEnter);
  manager.PressCode(kAdd);
  EXPECT_THAT(manager.Rows("Movements"), ElementsAre("Fish market\t123.00", "Cleaning\t53.00"));
  // 123.00 + 53.00, both with VAT.
  EXPECT_TRUE(manager.Shows("176.00")) << manager.Sees();
  // Removed before the step is left, so no row for Cleaning reaches fechofin.
  manager.Choose("Cleaning\t53.00").PressCode(kRemove);
  EXPECT_THAT(manager.Rows("Movements"), ElementsAre("Fish market\t123.00"));
  manager.PressCode(kForward);
  EXPECT_TRUE(manager.Finished());
  // 1 stands for forward, the same direction that NextFinancialCloseStep takes.
  EXPECT_EQ(direction, 1);
  // The 123.00 is stored split: 100 without VAT, 23 of VAT, and rate code 1.
  EXPECT_THAT(CloseRows(), ElementsAre(FieldsAre(61, 1, 1, "FT 2024/118", 100, 23)));

  // Opened again, the window shows what the day has.
  Operator again([&] { direction = ExpensesStep(place); });
  EXPECT_THAT(again.Rows("Movements"), ElementsAre("Fish market\t123.00"));
  // Leaving the window again writes the loaded entry over its own row; a second row with sequence
  // 2 would double the expense.
  again.PressCode(kForward);
  EXPECT_THAT(CloseRows(), ElementsAre(FieldsAre(61, 1, 1, "FT 2024/118", 100, 23)));
}

TEST_F(MovementWindows, WithoutExpenseAccountsTheExpensesAreValuesAlone) {
  // Emptied before the window opens, since the accounts decide which form it takes.
  ccontas_dat.Clear();
  int direction = 0;
  Operator manager([&] { direction = ExpensesStep(place); });
  ASSERT_EQ(manager.Title(), "Expenses") << manager.Sees();
  EXPECT_EQ(manager.Find("Account"), nullptr);
  manager.Press("Value").Type("12.5").PressKey(key::kEnter).PressCode(kAdd);
  manager.Press("Value").Type("7.5").PressKey(key::kEnter).PressCode(kAdd);
  EXPECT_TRUE(manager.Shows("20.00")) << manager.Sees();
  manager.PressCode(kForward);
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(direction, 1);
  // Without an account both values go under 45000, told apart by sequences 1 and 2, with no rate,
  // document or VAT.
  EXPECT_THAT(CloseRows(),
              ElementsAre(FieldsAre(45000, 1, 0, "", 12.5, 0), FieldsAre(45000, 2, 0, "", 7.5, 0)));
}

TEST_F(MovementWindows, AnExternalMovementIsStoredUnderItsAccount) {
  // The fixture's place is set for the expenses; the external movements are step 1.
  place.step = 1;
  int direction = 0;
  Operator manager([&] { direction = ExternalMovementsDialog(place); });
  ASSERT_EQ(manager.Title(), "External Movements") << manager.Sees();
  // The expense accounts are not external movements.
  EXPECT_THAT(manager.Rows("Account Name"), ElementsAre("Bank transfer in"));
  manager.Choose("Bank transfer in");
  manager.Press("Value").Type("80").PressKey(key::kEnter).PressCode(kAdd);
  EXPECT_THAT(manager.Rows("Movements"), ElementsAre("Bank transfer in\t80.00"));
  manager.PressCode(kForward);
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(direction, 1);
  // The account's code is the row's code, so 71 here is the account itself and not a number from
  // one of the fixed ranges.
  EXPECT_THAT(CloseRows(), ElementsAre(FieldsAre(71, 1, 0, "", 80, 0)));
}

// Makes changes twice, first cancelled and then accepted, so that the second half shows the same
// fields do get stored.
TEST_F(MovementWindows, TheConfigurationStoresItsSwitchesOnlyOnOk) {
  ProgramSettings.SetInt("MORV", 1);
  MorvenaSettings.Clear();
  {
    Operator manager([] { MorvenaConfigScreen(); });
    ASSERT_EQ(manager.Title(), "Financial data configuration") << manager.Sees();
    manager.Press("Export Folder").Type("exports").PressKey(key::kEnter);
    manager.Press("Days on export").Type("30").PressKey(key::kEnter);
    manager.Press("Expenses").Press("Print Financial Close");
    manager.Press("Cancel");
    EXPECT_TRUE(manager.Finished());
  }
  // Cancelling must leave the settings in memory alone as well, since the steps read their
  // switches from there.
  EXPECT_EQ(MorvenaSettings.GetString("EXPORT_DIR"), "");
  EXPECT_EQ(MorvenaSettings.GetInt("OP3_EXPENSES"), 0);
  {
    Operator manager([] { MorvenaConfigScreen(); });
    // Typed again from the start, because nothing of the cancelled window was kept.
    manager.Press("Export Folder").Type("exports").PressKey(key::kEnter);
    manager.Press("Days on export").Type("30").PressKey(key::kEnter);
    manager.Press("Expenses").Press("Keep track of deposit envelopes");
    manager.Press("OK");
    EXPECT_TRUE(manager.Finished());
  }
  // Read from the file into a separate object, so the checks prove what was written and not what
  // is still in memory.
  Ini stored;
  stored.Load(kMorvenaSettingsFile);
  EXPECT_EQ(stored.GetString("EXPORT_DIR"), "exports");
  EXPECT_EQ(stored.GetInt("DIAS_EXPORTADOS"), 30);
  EXPECT_EQ(stored.GetInt("OP3_EXPENSES"), 1);
  // A switch that was not touched still reads as off.
  EXPECT_EQ(stored.GetInt("OP1_EXTERNAL_MOVEMENTS"), 0);
  // Envelopes are kept unless the box is cleared.
  EXPECT_EQ(stored.GetString("NO_ENVELOPE"), "1");
  MorvenaSettings.Clear();
}

}  // namespace
