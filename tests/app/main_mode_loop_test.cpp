/*
 * Runs MainModeLoop under a scripted operator that types, presses captions and passes cards, then
 * reads the window title or text to see where the loop went. The fixture fills the employee table
 * and the six mode options before a loop starts, so a code or a card is enough to get in. Every
 * test closes its loop through the toolbar's end-program choice, given at the login, and checks
 * that the loop really returned.
 */
#include "app/main_mode_loop.h"

#include <gtest/gtest.h>

#include "core/format.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/grob.h"
#include "screen/toolbar_result.h"
#include "screen/window.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

// Employees whom every mode lets in without a PIN.
class ModeLoop : public testing::Test {
 protected:
  ModeLoop() {
    gtrlmemp.Insert({.code = 7, .name = "Sofia"});
    gtrlmemp.Insert({.code = 12, .name = "Rita"});
    gtrlmemp.Insert({.code = 30, .name = "Tomas", .card_number = 4711});
    // All six options get one value, so no test here meets a PIN window, whichever mode it picks.
    for (int mode = 1; mode <= 6; ++mode) {
      EXPECT_TRUE(SetTerminalConfigInt(Format("OPC%d", mode), 3));
    }
  }

  TemporarySite site;
};

TEST_F(ModeLoop, TypedCodeLogsInAndBackReturnsToTheLogin) {
  Operator waiter([] { MainModeLoop(); });
  EXPECT_EQ(waiter.Title(), "Login");
  EXPECT_TRUE(waiter.Shows("Tables: type your code or pass your card"));
  waiter.Press("1").Press("2").PressKey(key::kEnter);
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.Press("Back");
  EXPECT_EQ(waiter.Title(), "Login");
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(ModeLoop, KeyboardAloneLogsInWithEitherRowOfDigits) {
  Operator waiter([] { MainModeLoop(); });
  // Keys 2 and 79 both carry '1', and 80 carries '2'. Typing 1, 1, backspace, 2 leaves 12, an
  // existing code, shown as two asterisks.
  waiter.PressKey(2, '1').PressKey(79, '1').PressKey(key::kBackspace).PressKey(80, '2');
  EXPECT_TRUE(waiter.Shows("**"));
  waiter.PressKey(key::kEnter);
  EXPECT_EQ(waiter.Title(), "Tables");
  waiter.PressKey(key::kEscape);
  // Escape clears what was typed, and Enter on nothing does nothing.
  waiter.PressKey(2, '1').PressKey(key::kEscape).PressKey(key::kEnter);
  EXPECT_EQ(waiter.Title(), "Login");
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

TEST_F(ModeLoop, ToolbarChoosesTheModeAndACardLogsIn) {
  Operator waiter([] { MainModeLoop(); });
  waiter.Press("Files");
  EXPECT_TRUE(waiter.Shows("Files: type your code or pass your card"));
  // The digits between the marks match card_number 4711 of employee 30, whose own code is never
  // typed.
  waiter.Do([] { DeliverCardRead(";4711?", CardKind::kMagnetic); });
  EXPECT_EQ(waiter.Title(), "Files");
  waiter.Press("Back");
  // Leaving Files brings the login back for Tables: the toolbar's choice held for one visit only.
  EXPECT_TRUE(waiter.Shows("Tables: type your code or pass your card"));
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

// The screen turned in the hardware settings: the toolbar stands along the new edge, and the modes
// are chosen from it as before.
TEST_F(ModeLoop, TheToolbarFollowsATurnOfTheScreen) {
  const ScreenSetup before = CurrentScreenSetup();
  Operator waiter([] { MainModeLoop(); });
  // Portrait comes first and then back, so the toolbar has to move in both directions while the
  // loop runs.
  for (const bool portrait : {true, false}) {
    waiter.Do([&] {
      ScreenSetup turned = before;
      turned.portrait = portrait;
      ChangeScreenMode(turned);
    });
    // Looked up afresh after each turn, so that no pointer from before the turn is used.
    const Grob* files = waiter.Find("Files");
    ASSERT_NE(files, nullptr);
    const CellRect strip = files->window()->place();
    // Position plus size must stay within the grid as it is now; a strip still placed for the old
    // shape could reach past it.
    EXPECT_LE(strip.x + strip.width, GridColumns()) << portrait;
    EXPECT_LE(strip.y + strip.height, GridRows()) << portrait;
    waiter.Press("Files");
    EXPECT_TRUE(waiter.Shows("Files: type your code or pass your card")) << portrait;
    // Goes back to Tables, so that the next pass has to choose Files again for its check to hold.
    waiter.Press("Tables");
  }
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
  // The fixture does not restore the screen setup, so the test does it for those that follow.
  ChangeScreenMode(before);
}

TEST_F(ModeLoop, EachModeHasItsInactivityTimeAndTheDrawerBarItsPanel) {
  ASSERT_TRUE(gtrlsc01.Open());
  ASSERT_TRUE(SetTerminalConfigInt("TIMEO4", 30));
  Operator waiter([] { MainModeLoop(); });
  waiter.Press("Files").Type("7").PressKey(key::kEnter);
  EXPECT_EQ(waiter.Title(), "Files");
  // TIMEO4 counts in seconds and belongs to Files: 30 becomes 30 * kTicksPerSecond on entry, and 0
  // again at the login.
  EXPECT_EQ(InactivityTimeout, 30 * kTicksPerSecond);
  waiter.Press("Back");
  EXPECT_EQ(InactivityTimeout, 0);
  // Nobody is logged in at the login: the drawer bar's panel first asks who is at the drawer.
  waiter.Press("Drawer");
  EXPECT_EQ(waiter.Title(), "Employees");
  waiter.PressKey(key::kEscape);
  EXPECT_EQ(waiter.Title(), "Login") << "left, the panel does nothing";
  // The maintenance keys work from the login too.
  waiter.PressKey(key::kCtrl | key::kAlt | key::kShift | 46);
  EXPECT_EQ(waiter.Title(), "Calibration");
  waiter.PressKey(key::kEscape);
  waiter.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace
