// The terminal without a display, seen and worked through viewers of the remote screen that we did
// not write.

#include <gmock/gmock.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "core/format.h"
#include "core/text.h"
#include "platform/process.h"
#include "platform/socket.h"
#include "station.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/rfb_viewer.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "support/virtual_display.h"

namespace {

constexpr int kFirstVncPort = 5900;
// The toolbar's "Files" button on a frame of 1280 x 960, in cells of 16 pixels.
constexpr int kFilesX = 76 * 16 + 8;
constexpr int kFilesY = 24 * 16;
constexpr int kWorkAreaWidth = 73 * 16;
// How long a loaded machine may take to start a viewer and to pass its press through: a bound that
// only stops a test that would hang, never one that is merely slow.
constexpr int kPatienceSeconds = 120;

// A display number whose port is free: the viewers name a server by its display.
int FreeDisplayNumber() {
  for (int display = 11; display < 100; ++display) {
    if (platform::Socket::Listen({platform::kAnyAddress, kFirstVncPort + display})) return display;
  }
  return 0;
}

// Runs the program with a terminal of its own, answering its password prompt.
bool RunWithPassword(const std::vector<std::string>& arguments, const std::string& password) {
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) return false;
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  std::string said;
  bool answered = false;
  char buffer[512];
  for (ssize_t count; (count = read(terminal, buffer, sizeof buffer)) > 0;) {
    said.append(buffer, count);
    if (!answered && said.find("Password") != std::string::npos) {
      const std::string answer = password + "\n";
      answered =
          write(terminal, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    }
  }
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

std::optional<Picture> ReadPng(const std::string& path) {
  Picture picture;
  int channels = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &channels, 3);
  if (!pixels) return std::nullopt;
  picture.rgb.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 3);
  stbi_image_free(pixels);
  return picture;
}

class RemoteScreen : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"gvnccapture", "xtigervncviewer", "vncpasswd", "xdotool", "Xvfb"}) {
      if (!HasProgram(tool)) GTEST_SKIP() << tool << " is not installed: no outside viewer to test";
    }
    const std::string command = SourceFolder() + "/scripts/new-site " + site() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    password_ = SettingOf(folder_.Read("site/gastrel.ini"), "VNCPassword");
    ASSERT_FALSE(password_.empty());
    display_ = FreeDisplayNumber();
    ASSERT_NE(display_, 0);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("VNCServer", std::to_string(port()).c_str(), 1);
  }

  std::string site() const { return folder_.path() / "site"; }
  int port() const { return kFirstVncPort + display_; }

  // The screen as our own viewer receives it, in the server's format (B, G, R, spare).
  Bytes ScriptedCapture() {
    RfbViewer viewer(port());
    EXPECT_TRUE(viewer.LogIn(password_));
    return viewer.FullScreen();
  }

  TemporaryFolder folder_;
  std::string password_;
  int display_ = 0;
};

TEST_F(RemoteScreen, OutsideViewersLogInSeeTheScreenAndPressAButton) {
  RunningProgram program(site(), {"1", FreeNetText()});
  ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();

  // The same pixels as the screen: the clock may turn between two captures, so one outside capture
  // is taken between two of our own that agree.
  const std::string png = folder_.path() / "capture.png";
  std::optional<Picture> outside;
  Bytes frame;
  for (int attempt = 0; attempt < 3 && !outside; ++attempt) {
    frame = ScriptedCapture();
    ASSERT_TRUE(RunWithPassword({"timeout", "--foreground", "30", "gvnccapture", "-q",
                                 Format("localhost:%d", display_), png},
                                password_));
    if (ScriptedCapture() == frame) outside = ReadPng(png);
  }
  ASSERT_TRUE(outside);
  ASSERT_EQ(outside->width, 1280);
  ASSERT_EQ(outside->height, 960);
  std::size_t differing = 0;
  for (std::size_t pixel = 0; pixel < outside->rgb.size() / 3; ++pixel) {
    const std::uint8_t* rgb = &outside->rgb[pixel * 3];
    const std::uint8_t* bgrx = &frame[pixel * 4];
    differing += rgb[0] != bgrx[2] || rgb[1] != bgrx[1] || rgb[2] != bgrx[0];
  }
  EXPECT_EQ(differing, 0u);

  // Another outside viewer on a display of its own presses the toolbar's "Files".
  VirtualDisplay desk("1400x1100x24");
  ASSERT_FALSE(desk.name().empty());
  const std::string password_file = folder_.path() / "viewer.pass";
  const std::string store = "printf '%s\\n' '" + password_ + "' | vncpasswd -f > " + password_file;
  ASSERT_EQ(std::system(store.c_str()), 0);
  setenv("DISPLAY", desk.name().c_str(), 1);
  std::optional<platform::ChildProcess> viewer = platform::ChildProcess::Start(
      {"xtigervncviewer", "-passwd", password_file, "-AutoSelect=0", "-FullColor",
       "-PreferredEncoding=raw", "-Shared", Format("localhost::%d", port())},
      {.capture_output = true});
  ASSERT_TRUE(viewer);
  const int pressed = std::system(
      Format("timeout %d xdotool search --sync --name 'Gastrel VNC server' mousemove --window "
             "%%1 %d %d click 1",
             kPatienceSeconds, kFilesX, kFilesY)
          .c_str());
  EXPECT_EQ(pressed, 0);

  // The login screen now asks for the files.
  Bytes after;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kPatienceSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    after = ScriptedCapture();
    bool changed = false;
    for (int y = 0; y < 960 && !changed; ++y) {
      changed =
          !std::equal(frame.begin() + y * 1280 * 4, frame.begin() + (y * 1280 + kWorkAreaWidth) * 4,
                      after.begin() + y * 1280 * 4);
    }
    if (changed) break;
    after.clear();
  }
  EXPECT_FALSE(after.empty()) << "the press did not change the screen";
  viewer->Kill();
  viewer->WaitForExit();
}

}  // namespace
