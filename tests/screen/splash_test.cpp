/*
 * Walks the splash from showing to hiding, with one status line and one request to give up.
 */
#include "screen/splash.h"

#include <gtest/gtest.h>

#include "screen/input.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"
#include "screen/window_stack.h"

namespace {

TEST(Splash, ShowsEachStepAndEscapeAsksToGiveUp) {
  ShowSplash();
  SetSplashStatus("Loading files");
  ASSERT_EQ(ShownWindows().size(), 1u);
  std::string shown;
  for (const Grob* widget : ShownWindows().front()->widgets()) shown += widget->ShownText() + "\n";
  EXPECT_NE(shown.find("Loading files"), std::string::npos);
  EXPECT_FALSE(SplashAbortRequested());
  PostKey(key::kEscape);
  // The posted Escape is taken in by this next status, which is why the flag is read after it.
  SetSplashStatus("init printers");
  EXPECT_TRUE(SplashAbortRequested());
  HideSplash();
  EXPECT_TRUE(ShownWindows().empty());
}

}  // namespace
