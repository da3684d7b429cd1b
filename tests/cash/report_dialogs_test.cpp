/*
 * Opens the cashier and shift report dialogs through a scripted operator and checks that their
 * options are saved on leaving. Each dialog keeps its choices as one shared integer under its own
 * key, which the next opening reads back. The fixture supplies the session record without which a
 * dialog does not open.
 */
#include <gmock/gmock.h>

#include "cash/cash_reports.h"
#include "screen/keys.h"
#include "screen/widgets/check_box.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/shared_values.h"

namespace {

class ReportDialogs : public testing::Test {
 protected:
  ReportDialogs() {
    EXPECT_TRUE(session.Insert({.abs_number = 1,
                                .cashier_code = 1,
                                .operation_type = SessionOperationType::kCashierOpened}));
    EXPECT_TRUE(gtrlcaix.Insert({.codigo = 1, .dscr = "Bar"}));
  }
  // Built before the constructor's body runs, so the temporary site exists when the rows are
  // inserted.
  TemporarySite site;
};

TEST_F(ReportDialogs, TheCashierReportKeepsItsOptionsWhenLeft) {
  Operator cashier([] { CashierReportDialog(); });
  EXPECT_TRUE(cashier.Shows("Cashier Report"));
  // Until a choice is kept, the report shows the till's partial totals and its documents.
  for (const char* box : {"Differentiates Partial Totals", "Differentiates Documents"}) {
    // The cast gives null when the label is missing or belongs to another kind of widget, so the
    // pointer is tested before use.
    const auto* check = dynamic_cast<const CheckBox*>(cashier.Find(box));
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->checked()) << box;
  }
  cashier.Press("Differentiates Documents").Press("Conversion Factor");
  cashier.PressKey(key::kF2).PressKey(key::kF2);
  EXPECT_EQ(GetSharedInt("ApuraCaixaDef"), 0);  // Saved only when left.
  cashier.PressKey(key::kEscape);
  EXPECT_TRUE(cashier.Finished());
  // Partial totals stay on, documents were switched off and the conversion factor was pressed;
  // together they are stored as 5. The second dialog must show the same state.
  EXPECT_EQ(GetSharedInt("ApuraCaixaDef"), 5);

  Operator again([] { CashierReportDialog(); });
  const auto* totals = dynamic_cast<const CheckBox*>(again.Find("Differentiates Partial Totals"));
  const auto* documents = dynamic_cast<const CheckBox*>(again.Find("Differentiates Documents"));
  ASSERT_NE(totals, nullptr);
  ASSERT_NE(documents, nullptr);
  EXPECT_TRUE(totals->checked());
  EXPECT_FALSE(documents->checked());
  again.PressKey(key::kEscape);
}

TEST_F(ReportDialogs, TheShiftReportKeepsItsOptionsWhenLeft) {
  Operator cashier([] { ShiftReportDialog(); });
  EXPECT_TRUE(cashier.Shows("Shift Report"));
  cashier.Press("Conversion Factor").PressKey(key::kF2).PressKey(key::kEscape);
  EXPECT_TRUE(cashier.Finished());
  EXPECT_EQ(GetSharedInt("ApuraTurnoDef"), 2);
}

TEST_F(ReportDialogs, WithoutRecordsTheWindowDoesNotOpen) {
  // This removes the fixture's opening record, so the dialog returns by itself and the operator is
  // finished without a key.
  session.Clear();
  Operator cashier([] { ShiftReportDialog(); });
  EXPECT_TRUE(cashier.Finished());
}

}  // namespace
