/*
 * Checks the general definitions window by the configuration rows it leaves behind. Some tests
 * begin without the keys and others with a value in an older form, so both the value shown and the
 * one rewritten are covered. The number and the text of a row are looked at separately, since the
 * zone and the days off depend on which of them is used. Nothing is stored before OK, and Cancel
 * leaves absent keys absent.
 */
#include "backoffice/site/general_definitions_screen.h"

#include <gtest/gtest.h>

#include "core/money.h"
#include "screen/widgets.h"
#include "shop/store_number.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/config_keys.h"

namespace {

class GeneralDefinitions : public SiteTest {
 protected:
  // Returns the whole row for the site, or nothing when the key is absent, so a test can tell a
  // missing key from a zero and the number from the text.
  static std::optional<ConfigKeyRow> Key(std::string_view key) {
    return gtrlsc01.FindByKey(kWholeSite, std::string(key));
  }
};

TEST_F(GeneralDefinitions, TheZoneAndTheWeeklyDaysOffAreStoredOnOk) {
  Operator manager([] { GeneralDefinitionsScreen(); });
  manager.Press("Zone").PressKey(key::kBackspace).Type("12").PressKey(key::kEnter);
  manager.Press("Weekly Day-Off");
  EXPECT_EQ(manager.Title(), "Weekly Day-Off");
  manager.Choose(WeekdayName(0)).PressKey(key::kSpace, ' ');
  manager.Choose(WeekdayName(1)).PressKey(key::kSpace, ' ');
  manager.PressKey(key::kEscape);
  EXPECT_EQ(manager.Title(), "General Definitions");
  manager.Choose("View deleted records").PressKey(key::kSpace, ' ');
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(Key("ZONABO")->dscr, "12");
  // A number of -1 says that the text holds a mask of days. Days 0 and 1 set the bits 1 and 2,
  // which gives 3.
  EXPECT_EQ(Key("GDIAFG")->valor, -1);
  EXPECT_EQ(Key("GDIAFG")->dscr, "3");
  EXPECT_EQ(GetConfigInt("GSFANU"), 1);
  // This box was not touched and is stored as 1.
  EXPECT_EQ(GetConfigInt("KEENPK"), 1);
}

TEST_F(GeneralDefinitions, AbsentOrderLimitsShowTheOnesThatApplyAndStayAbsentUntilChanged) {
  Operator manager([] { GeneralDefinitionsScreen(); });
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Maximum Qty"))->text(), "999");
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("in weight"))->text(), "999");
  // The three Backspaces clear the 999 shown, which is not stored anywhere.
  manager.Press("in weight").PressKey(key::kBackspace).PressKey(key::kBackspace);
  manager.PressKey(key::kBackspace).Type("2.5").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // The request lines go on taking 999 units, as they did before the screen was opened.
  EXPECT_FALSE(Key("QTMAXN"));
  EXPECT_EQ(GetConfigText("QTMAXP"), "2.5");
}

TEST_F(GeneralDefinitions, AZoneStoredAsAValueIsChangedByTheTypedOne) {
  // Puts the zone in the number of the row, while the screen writes it to the text. The store
  // number must then be the typed 12, not the 7 from before.
  ASSERT_TRUE(SetConfigInt("ZONABO", 7));
  Operator manager([] { GeneralDefinitionsScreen(); });
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Zone"))->GetInt(), 7);
  manager.Press("Zone").PressKey(key::kBackspace).Type("12").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(Key("ZONABO")->dscr, "12");
  EXPECT_EQ(GetStoreNumber(), 12);
}

TEST_F(GeneralDefinitions, TheOlderSingleDayFormIsShownAndRewrittenAsAMask) {
  // The older form holds one day counted from 1, so 3 is day 2 counted from 0. As a mask that is 1
  // shifted left by 2, which is 4.
  SetConfigInt("GDIAFG", 3);
  Operator manager([] { GeneralDefinitionsScreen(); });
  // No day is changed: opening the window, leaving it and pressing OK is enough to rewrite the old
  // form.
  manager.Press("Weekly Day-Off").PressKey(key::kEscape).Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(Key("GDIAFG")->valor, -1);
  EXPECT_EQ(Key("GDIAFG")->dscr, "4");  // Tuesday.
}

TEST_F(GeneralDefinitions, CancelStoresNothingAndAZoneBelowTwoIsRaised) {
  Operator manager([] { GeneralDefinitionsScreen(); });
  manager.Press("Zone").PressKey(key::kBackspace).Type("1").PressKey(key::kEnter);
  manager.Press("Help").Press("OK");
  // The typed 1 has been raised to 2, the lowest zone the field keeps.
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Zone"))->GetInt(), 2);
  manager.Press("Cancel");
  if (!manager.Finished()) manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // The raised zone was only on the screen; Cancel keeps it from being stored.
  EXPECT_FALSE(Key("ZONABO"));
  EXPECT_FALSE(Key("QTMAXN"));
}

}  // namespace
