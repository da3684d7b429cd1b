// The real program in its window on a virtual display, worked with clicks and keys.

#include <gmock/gmock.h>

#include <cstdlib>

#include "core/format.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "support/virtual_display.h"

namespace {

// On a 1024 x 768 display the automatic mode takes cells of 12 pixels: the toolbar's "Files".
constexpr int kFilesX = 76 * 12 + 6;
constexpr int kFilesY = 24 * 12;

TEST(HostWindow, ClicksAndKeysWorkTheRealProgram) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!HasProgram(tool)) GTEST_SKIP() << tool << " is not installed: no display to test on";
  }
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  ASSERT_EQ(std::system((SourceFolder() + "/scripts/new-site " + site + " >/dev/null").c_str()), 0);
  VirtualDisplay display("1024x768x24");
  ASSERT_FALSE(display.name().empty());
  setenv("DISPLAY", display.name().c_str(), 1);
  unsetenv("VNCServer");

  RunningProgram program(site, {"1", FreeNetText()});
  ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
  const std::string work = Format(
      "timeout 20 xdotool search --sync --name '^Gastrel$' windowfocus --sync mousemove --window "
      "%%1 "
      "%d %d click 1 type 42",
      kFilesX, kFilesY);
  ASSERT_EQ(std::system(work.c_str()), 0);
  ASSERT_EQ(std::system("xdotool key Return"), 0);
  EXPECT_TRUE(program.WaitForLine("login by code for mode 4")) << program.output();
}

}  // namespace
