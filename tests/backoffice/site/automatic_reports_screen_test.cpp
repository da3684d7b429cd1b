/*
 * Checks the automatic reports window both inside the cashiers window and on its own. Inside it,
 * Escape only returns to the cashiers window, whose OK stores the choices and whose Cancel drops
 * them. Opened alone, it stores them when it is left with Escape. The results are read back from
 * the configuration keys after the operator has finished.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backoffice/site/cash_options_screens.h"
#include "cash/cashiers_config_screen.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

using AutomaticReports = SiteTest;

TEST_F(AutomaticReports, TheAutomaticDayCloseIsStoredByTheCashiersOk) {
  Operator manager([] { CashiersConfigScreen(); });
  manager.Press("Reports Automatic");
  EXPECT_EQ(manager.Title(), "Automatic Reports");
  manager.Press("Auto Close Day");
  manager.Press("Time").Type("04:00:00").PressKey(key::kEnter);
  manager.PressKey(key::kEscape);
  EXPECT_EQ(manager.Title(), "Cashiers");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetConfigInt("CXAUTO"), 1);
  EXPECT_EQ(GetConfigText("CXTIME"), "04:00:00");
  // No employee was chosen, which is stored as -1.
  EXPECT_EQ(GetConfigInt("CXAEMP"), -1);
  EXPECT_EQ(FindConfigInt("GAPUR1"), 0);  // Every box is written, touched or not.
}

TEST_F(AutomaticReports, TheEmployeeWhoClosesTheDayIsChosenByName) {
  // The codes run against the alphabet, so the expected order, Ana before Zelia, can only come
  // from sorting by name. Bruno is deleted and must not be offered.
  ASSERT_TRUE(gtrlmemp.Insert({.code = 1, .internal_name = "Zelia"}));
  ASSERT_TRUE(gtrlmemp.Insert({.code = 2, .internal_name = "Ana"}));
  ASSERT_TRUE(gtrlmemp.Insert({.code = 3, .internal_name = "Bruno", .deleted = true}));
  Operator manager([] { AutomaticReportsConfigScreen(); });
  EXPECT_EQ(manager.Rows("Employee"), (std::vector<std::string>{"Ana", "Zelia"}));
  // The list opens as a chooser, where the name is touched again.
  manager.Choose("Zelia").Choose("Zelia").PressKey(key::kEscape);
  ASSERT_TRUE(manager.Finished());
  // What is kept is the code of the employee, 1 for Zelia, not the name.
  EXPECT_EQ(GetConfigInt("CXAEMP"), 1);
}

TEST_F(AutomaticReports, CancelInTheCashiersWindowStoresNothing) {
  // OK writes every box, and an unticked one becomes 0, so a 2 that survives shows that nothing at
  // all was written.
  SetConfigInt("GAPUR1", 2);
  Operator manager([] { CashiersConfigScreen(); });
  manager.Press("Reports Automatic").Press("Auto Close Day").PressKey(key::kEscape);
  manager.Press("Cancel");
  // Cancel may ask for confirmation first; OK answers it.
  if (!manager.Finished()) manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(FindConfigInt("CXAUTO"));
  EXPECT_EQ(GetConfigInt("GAPUR1"), 2);
}

}  // namespace
