#include "screen/host_screen.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/scheduler.h"
#include "screen/input.h"
#include "screen/keyboard.h"

namespace {

// A display of its own, on the first free number.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 3);
    std::vector<std::string> words = {"Xvfb", "-displayfd",  "3",         "-screen",
                                      "0",    "1024x768x24", "-nolisten", "tcp"};
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    const bool started =
        posix_spawn(&server_, "/usr/bin/Xvfb", &actions, nullptr, arguments.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    char number[16] = {};
    if (started && read(pipe_ends[0], number, sizeof number - 1) > 0) {
      name_ = ":" + std::to_string(std::atoi(number));
    }
    close(pipe_ends[0]);
  }
  ~VirtualDisplay() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }

  const std::string& name() const { return name_; }

 private:
  pid_t server_ = 0;
  std::string name_;
};

constexpr KeyCode kNumLock = 69;

int RunCommand(const std::string& command) { return std::system(command.c_str()); }

TEST(HostScreen, RealWindowTakesClicksAndKeys) {
  VirtualDisplay display;
  if (display.name().empty()) GTEST_SKIP() << "Xvfb is not installed: no window to test";
  if (access("/usr/bin/xdotool", X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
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
  CloseHostScreen();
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
