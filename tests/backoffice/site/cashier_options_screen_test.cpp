/*
 * Checks which cashiers and employees open automatically, set in a window reached from the
 * cashiers window. The first test marks entries, assigns a cashier and confirms, then compares
 * each stored key. The second starts from stored keys, checks the marks they produce and cancels.
 * Marks are stored inverted: 0 means that the entry opens and 1 that it does not.
 */
#include <gtest/gtest.h>

#include "backoffice/site/cash_options_screens.h"
#include "cash/cashiers_config_screen.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

// Two cashiers and two employees make up the list; the deleted employee is there to be left out.
class CashierOptions : public SiteTest {
 protected:
  CashierOptions() {
    gtrlcaix.Insert({.codigo = 1, .dscr = "Bar"});
    gtrlcaix.Insert({.codigo = 2, .dscr = "Terrace"});
    gtrlmemp.Insert({.code = 7, .internal_name = "Ana"});
    gtrlmemp.Insert({.code = 8, .internal_name = "Rui"});
    gtrlmemp.Insert({.code = 9, .internal_name = "Gone", .deleted = true});
  }
};

TEST_F(CashierOptions,
       WithNoRowsEveryEntryIsStoredAsNotOpeningAndOnlyTheShownEmployeeGetsACashier) {
  Operator manager([] { CashiersConfigScreen(); });
  manager.Press("Open Automatic");
  EXPECT_EQ(manager.Title(), "Cashier Configuration");
  EXPECT_FALSE(manager.Shows("Gone"));
  manager.Choose("Terrace").Press("Mark");
  manager.Choose("Ana").Press("Mark");
  // Rui is selected but not marked, so the cashier touched next becomes his default without making
  // him open automatically.
  manager.Choose("Rui");
  // Terrace is a row of both lists: the second is the employee's cashier.
  const auto* cashiers = dynamic_cast<const Lista*>(manager.Find("Cashier"));
  ASSERT_NE(cashiers, nullptr);
  // Row 1 is the second row, Terrace, whose code is 2. It is touched by position because its name
  // alone would also match the first list.
  manager.Touch(cashiers->RowArea(1).centre());
  manager.Press("Force opening at startup").Press("with Purse");
  manager.Press("Handling Fund").Type("25.5").PressKey(key::kEnter);
  manager.PressKey(key::kEscape);
  EXPECT_EQ(manager.Title(), "Cashiers");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  // Bar was left unmarked and gets 1, Terrace was marked and gets 0. The employees follow the same
  // rule: Ana 0, Rui 1.
  EXPECT_EQ(FindConfigInt("GCXAUT", 1), 1);
  EXPECT_EQ(FindConfigInt("GCXAUT", 2), 0);
  EXPECT_EQ(FindConfigInt("EMPAUT", 7), 0);
  EXPECT_EQ(FindConfigInt("EMPAUT", 8), 1);
  EXPECT_FALSE(FindConfigInt("EMPAUT", 9));
  // Ana was shown with the default cashier 1, which is written; Rui took Terrace.
  EXPECT_EQ(FindConfigInt("CXDEMP", 7), 1);
  EXPECT_EQ(FindConfigInt("CXDEMP", 8), 2);
  EXPECT_EQ(GetConfigInt("AUTFOR"), 1);
  EXPECT_EQ(GetConfigInt("GBOLSA"), 1);
  // The amount typed as 25.5 is stored with three decimals.
  EXPECT_EQ(GetConfigText("GFMBOL"), "25.500");
  // Boxes that were not touched are written as 0 rather than left absent.
  EXPECT_EQ(FindConfigInt("ASESCM"), 0);
  EXPECT_EQ(FindConfigInt("FSESCM"), 0);
}

TEST_F(CashierOptions, ShowsTheStoredMarksAndCancelInTheCashiersWindowDropsTheChanges) {
  // Rui's 0 means that he opens, so his is the one marked row.
  SetConfigInt("EMPAUT", 0, 8);
  SetConfigInt("GCXAUT", 1, 1);
  Lista list;
  FillAutoOpenList(list);
  // Two cashiers come first, then two employees, so Rui is row 3.
  ASSERT_EQ(list.size(), 4);
  EXPECT_FALSE(list.IsMarked(0));  // A 1 does not open.
  EXPECT_FALSE(list.IsMarked(1));  // No row does not open either.
  EXPECT_FALSE(list.IsMarked(2));
  EXPECT_TRUE(list.IsMarked(3));

  Operator manager([] { CashiersConfigScreen(); });
  // Rui is already marked, so Mark would clear him and store 1 if the change were kept.
  manager.Press("Open Automatic").Choose("Rui").Press("Mark").PressKey(key::kEscape);
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(FindConfigInt("EMPAUT", 8), 0);
  // Ana had no row before, and cancelling must not leave her one with a default value.
  EXPECT_FALSE(FindConfigInt("EMPAUT", 7));
  EXPECT_FALSE(FindConfigInt("AUTFOR"));
}

}  // namespace
