/*
 * Checks that the euro settings entered in their own window are stored along with the general
 * definitions, from which it is opened. The first test fills in the fields, confirms the outer
 * window, reads the keys and then opens the euro window alone to see the values again. The second
 * only looks at the window and makes sure that no change-over becomes due because of it.
 */
#include "backoffice/site/euro_configuration_screen.h"

#include <gtest/gtest.h>

#include "backoffice/site/euro_changeover.h"
#include "backoffice/site/general_definitions_screen.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/business_day.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"

namespace {

class EuroConfiguration : public SiteTest {
 protected:
  // Leaves the window by the toolbar's escape button instead of a key.
  static void Leave(Operator& manager) {
    manager.Do([] { PressToolbarButton(ToolbarChoice::kEscape); });
  }
};

TEST_F(EuroConfiguration, WhatIsEnteredIsStoredWithTheGeneralDefinitionsAndShownAgain) {
  {
    Operator manager([] { GeneralDefinitionsScreen(); });
    // The caption begins with a single byte written as a hex escape. The escape ends before the u,
    // which is not a hexadecimal digit.
    manager.Press("\x92uro");
    ASSERT_EQ(manager.Title(), "Euro Configuration");
    // The date is typed as eight digits without separators and is stored with slashes.
    manager.Press("Execution Date").Type("01062030").PressKey(key::kEnter);
    manager.Press("Method").Choose("floor");
    // The four Backspaces remove the four characters of the default 0.01 before the new precision
    // is typed.
    manager.Press("Default precision").PressKey(key::kBackspace).PressKey(key::kBackspace);
    manager.PressKey(key::kBackspace).PressKey(key::kBackspace).Type("0.05").PressKey(key::kEnter);
    Leave(manager);
    ASSERT_EQ(manager.Title(), "General Definitions");
    manager.Press("OK");
    ASSERT_TRUE(manager.Finished());
  }
  EXPECT_EQ(GetConfigText("EURDAT"), "01/06/2030");
  // The floor method is stored as 1, the value with which the conversion rounds down.
  EXPECT_EQ(GetConfigInt("EURRND"), 1);
  EXPECT_EQ(GetConfigText("EURRV0"), "0.05");

  Operator manager([] { EuroConfigurationScreen(); });
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Execution Date"))->text(), "01/06/2030");
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Default precision"))->GetNumber(), 0.05);
  EXPECT_TRUE(manager.Shows("floor"));
  Leave(manager);
  EXPECT_TRUE(manager.Finished());
}

// Looking at the screen on a site without its keys sets no change-over date, so the next start
// converts nothing.
TEST_F(EuroConfiguration, MerelyOpeningTheScreenSetsNoDate) {
  {
    Operator manager([] { GeneralDefinitionsScreen(); });
    manager.Press("\x92uro");
    Leave(manager);
    manager.Press("OK");
    ASSERT_TRUE(manager.Finished());
  }
  // OK does write the currency key, as 0, even though nothing was changed. It is the absent date
  // that keeps the change-over from being due.
  EXPECT_EQ(FindConfigInt("BASCUR"), 0);
  EXPECT_FALSE(FindConfigText("EURDAT"));
  EXPECT_EQ(ApplyEuroChangeoverIfDue(), EuroChangeover::kNotDue);
}

}  // namespace
