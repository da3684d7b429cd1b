#include "app/main_mode_loop.h"

#include <gtest/gtest.h>

#include "screen/card_read.h"
#include "screen/toolbar_result.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

TEST(ModeLoop, TypedCodeLogsInAndAMissingModeSaysSo) {
  Operator waiter([] { MainModeLoop(); });
  EXPECT_EQ(waiter.Title(), "Login");
  EXPECT_TRUE(waiter.Shows("Tables: type your code or pass your card"));
  waiter.Press("1").Press("2").PressKey(key::kEnter);
  EXPECT_EQ(waiter.Title(), "Warning");
  EXPECT_TRUE(waiter.Shows("Not available"));
  waiter.Press("OK");
  EXPECT_EQ(waiter.Title(), "Login");
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

TEST(ModeLoop, KeyboardAloneLogsInWithEitherRowOfDigits) {
  Operator waiter([] { MainModeLoop(); });
  waiter.PressKey(2, '1').PressKey(79, '1').PressKey(key::kBackspace).PressKey(80, '2');
  EXPECT_TRUE(waiter.Shows("**"));
  waiter.PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Shows("Not available"));
  waiter.PressKey(key::kEnter);
  // Escape clears what was typed, and Enter on nothing does nothing.
  waiter.PressKey(2, '1').PressKey(key::kEscape).PressKey(key::kEnter);
  EXPECT_EQ(waiter.Title(), "Login");
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

TEST(ModeLoop, ToolbarChoosesTheModeAndACardLogsIn) {
  Operator waiter([] { MainModeLoop(); });
  waiter.Press("Files");
  EXPECT_TRUE(waiter.Shows("Files: type your code or pass your card"));
  waiter.Do([] { DeliverCardRead(";4711?", CardKind::kMagnetic); });
  EXPECT_TRUE(waiter.Shows("Not available"));
  waiter.Press("OK");
  waiter.Press("Back");
  EXPECT_TRUE(waiter.Shows("Tables: type your code or pass your card"));
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace

namespace {

TEST(ModeLoop, EachModeHasItsInactivityTimeAndTheDrawerBarItsPanel) {
  TemporarySite site;
  ASSERT_TRUE(gtrlsc01.Open());
  ASSERT_TRUE(SetConfigInt("TIMEO4", 30));
  Operator waiter([] { MainModeLoop(); });
  waiter.Press("Files").Type("7").PressKey(key::kEnter);
  EXPECT_TRUE(waiter.Shows("Not available"));
  EXPECT_EQ(InactivityTimeout, 30 * kTicksPerSecond);
  waiter.Press("OK");
  EXPECT_EQ(InactivityTimeout, 0);
  waiter.Press("Drawer");
  EXPECT_TRUE(waiter.Shows("Not available"));
  waiter.Press("OK");
  // The maintenance keys work from the login too.
  waiter.PressKey(key::kCtrl | key::kAlt | key::kShift | 20);
  EXPECT_TRUE(waiter.Shows("Not available"));
  waiter.Press("OK");
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace
