/*
 * Moves a test clock past the idle limit while a window waits in Run, and checks that the screen
 * saver starts, swallows the key that ends it, and stays off when the limit is zero.
 */
#include "screen/screen_saver.h"

#include <gtest/gtest.h>

#include "screen/widgets/botao.h"
#include "screen/window.h"
#include "support/operator.h"
#include "support/test_clock.h"

namespace {

TEST(ScreenSaver, StartsAfterTheIdleMinutesAndTheInputThatEndsItDoesNothingElse) {
  TestClock clock;
  int minutes = 2;
  InstallScreenSaver([&] { return minutes; });
  std::vector<CommandCode> presses;
  Operator waiter([&] {
    Window window({10, 10, 30, 20}, "Tables");
    Botao done(window, {1, 1, 10, 6}, "Done", 1, {}, key::kEnter);
    for (CommandCode code = kNoCommand; code != 1;) presses.push_back(code = window.Run());
  });
  // 119 seconds are one short of the two minutes; the next two make 121.
  waiter.LetTimePass(clock, 119 * 1000);
  EXPECT_FALSE(ScreenSaverRunning());
  waiter.LetTimePass(clock, 2000);
  EXPECT_TRUE(ScreenSaverRunning());
  EXPECT_TRUE(waiter.Shows("Gastrel"));
  // Enter is also the hotkey of "Done", so a key passed on would end the loop.
  waiter.PressKey(key::kEnter);
  EXPECT_FALSE(ScreenSaverRunning());
  EXPECT_EQ(waiter.Title(), "Tables");
  EXPECT_FALSE(waiter.Finished());  // Enter did not press "Done".
  EXPECT_EQ(std::count(presses.begin(), presses.end(), 1), 0);
  // The installed callback reads this variable, so the change needs no second installation.
  minutes = 0;
  waiter.LetTimePass(clock, 600 * 1000);
  EXPECT_FALSE(ScreenSaverRunning());
  waiter.Press("Done");
  EXPECT_TRUE(waiter.Finished());
}

}  // namespace
