#include "screen/host_screen.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/scheduler.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "support/virtual_display.h"

namespace {

constexpr KeyCode kNumLock = 69;

int RunCommand(const std::string& command) { return std::system(command.c_str()); }

TEST(HostScreen, RealWindowTakesClicksAndKeys) {
#ifdef __SANITIZE_ADDRESS__
  // At exit the leak checker stops every thread, and now and then it crashes on those that the
  // display library leaves behind. The real program's window is tested under the sanitizers
  // from its own process, in the end-to-end tests.
  GTEST_SKIP() << "The leak checker cannot stop the display library's threads";
#endif
  VirtualDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
  if (!HasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  setenv("DISPLAY", display.name().c_str(), 1);

  ASSERT_TRUE(OpenHostScreen({.mode = ScreenMode::k640x480}));
  EXPECT_EQ(FrameBitmap().width(), 640);
  UpdateScreen();
  ASSERT_EQ(
      RunCommand("xdotool search --sync --name '^Gastrel$' windowfocus --sync mousemove --window "
                 "%1 100 50 click 1 key --delay 100 a shift+b KP_1 1"),
      0);

  std::vector<PointerEvent> pointer;
  std::vector<KeyEvent> keys;
  WaitUntil(
      [&] {
        while (const auto event = PopPointerEvent()) pointer.push_back(*event);
        while (KeyWaiting()) keys.push_back(GetKey());
        return keys.size() >= 5;
      },
      10000, Urgency::kAllTasks, "the window's input");
  ASSERT_GE(pointer.size(), 2u);
  EXPECT_EQ(pointer[0].action, PointerEvent::Action::kPress);
  EXPECT_EQ(pointer[0].point, (PixelPoint{100, 50}));
  // xdotool switches Num Lock on before it presses a keypad key.
  std::erase_if(keys, [](const KeyEvent& key) { return key.code == kNumLock; });
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].code, 30);
  EXPECT_EQ(keys[0].character, 'a');
  EXPECT_EQ(keys[1].code, 48 + key::kShift);
  EXPECT_EQ(keys[1].character, 'B');
  EXPECT_EQ(keys[2].code, 79);  // The keypad's 1 is not the main row's.
  EXPECT_EQ(keys[3].code, 2);

  ClipboardCopyText("Mesa 12 \xE2\x82\xAC");
  EXPECT_EQ(ClipboardPasteText(), "Mesa 12 \xE2\x82\xAC");
  CloseHostScreen();
  EXPECT_EQ(ClipboardPasteText(), std::nullopt);
}

TEST(HostScreen, WithoutDisplayTheProgramRunsWithoutWindow) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(OpenHostScreen({}));
  EXPECT_FALSE(HostScreenOpen());
  EXPECT_EQ(FrameBitmap().width(), 1280);
  EXPECT_EQ(FrameBitmap().height(), 960);
}

}  // namespace
