// A waiter's first order on a new site, taken on the real program in its window: the table from the
// number grid, the products by their request codes, and the Request button.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "core/format.h"
#include "support/free_net.h"
#include "support/paths.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "support/virtual_display.h"
#include "tabledb/dictionary/cash.h"

namespace {

// On a 1024 x 768 display the automatic mode takes cells of 12 pixels.
constexpr int kCell = 12;
constexpr int kWaiter = 2;

int Pixel(int cell) { return cell * kCell + kCell / 2; }

// Clicks the middle of a cell of the frame.
bool ClickCell(int x, int y) {
  return std::system(Format("timeout 20 xdotool search --sync --name '^Gastrel$' windowfocus "
                            "--sync mousemove --window %%1 %d %d click 1",
                            Pixel(x), Pixel(y))
                         .c_str()) == 0;
}

// Types at a person's pace, so that the program does not take it for a card reader.
bool TypeSlowly(const std::string& text) {
  return std::system(Format("xdotool type --delay 150 %s", text).c_str()) == 0;
}
bool Key(const std::string& name) {
  return std::system(Format("xdotool key --delay 150 %s", name).c_str()) == 0;
}

// The waiter clocks in on the site before it starts.
void ClockIn(const std::string& site) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(site);
  ASSERT_TRUE(gtrlses.Open());
  ASSERT_TRUE(gtrlses.InsertOrUpdate({.codigo = kWaiter, .numero = 1}));
  ASSERT_TRUE(gtrlses.SaveWholeFile());
  std::filesystem::current_path(previous);
}

TEST(RequestScreen, AWaiterOrdersForTableFiveOnTheRealProgram) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!HasProgram(tool)) GTEST_SKIP() << tool << " is not installed: no display to test on";
  }
  TemporaryFolder folder;
  const std::string site = folder.path() / "site";
  ASSERT_EQ(std::system((SourceFolder() + "/scripts/new-site " + site + " >/dev/null").c_str()), 0);
  ClockIn(site);
  VirtualDisplay display("1024x768x24");
  ASSERT_FALSE(display.name().empty());
  setenv("DISPLAY", display.name().c_str(), 1);
  unsetenv("VNCServer");

  RunningProgram program(site, {"1", FreeNetText()});
  ASSERT_TRUE(program.WaitForLine("Startup complete")) << program.output();
  // The toolbar's "Requests", then the waiter's code.
  ASSERT_TRUE(ClickCell(76, 17));
  ASSERT_TRUE(TypeSlowly(std::to_string(kWaiter)));
  ASSERT_TRUE(Key("Return"));
  ASSERT_TRUE(program.WaitForLine("login by code for mode 3")) << program.output();
  // Table 5 is the first of the second row of the number grid.
  ASSERT_TRUE(ClickCell(28, 17));
  // A steak, the sea bass with chips under it, and a cola, by their request codes: each opens the
  // code window, whose Enter takes the code and then presses OK.
  for (const char* code : {"212", "201", "503", "404"}) {
    ASSERT_TRUE(TypeSlowly(code));
    ASSERT_TRUE(Key("Return Return"));
  }
  // The "Request" button, below the grid.
  ASSERT_TRUE(ClickCell(29, 45));
  ASSERT_TRUE(program.WaitForLine("request on table 5: 3 lines")) << program.output();
  EXPECT_THAT(program.output(), testing::HasSubstr("36.70"));
}

}  // namespace
