#include "screen/display.h"

#include <gtest/gtest.h>

namespace {

// The automatic mode lays the grid on the monitor as it stands: a monitor that stands upright has
// the upright grid and cells as wide as it allows, and a turned screen swaps the two.
TEST(Display, TheGridStandsAsTheMonitorDoes) {
  struct Case {
    PixelRect monitor;
    bool turned;
    bool upright;
    int cell_width;
    int cell_height;
  };
  for (const Case& c :
       {Case{{0, 0, 1280, 960}, false, false, 16, 16}, Case{{0, 0, 1280, 960}, true, true, 16, 16},
        Case{{0, 0, 600, 1024}, false, true, 10, 12}, Case{{0, 0, 600, 1024}, true, false, 12, 10},
        Case{{0, 0, 1920, 1080}, false, false, 24, 18}}) {
    SetMonitorSizeSource([&](int) { return c.monitor; });
    ChangeScreenMode({.mode = ScreenMode::kAutomatic, .portrait = c.turned});
    EXPECT_EQ(PortraitScreen(), c.upright) << c.monitor.width << " " << c.turned;
    EXPECT_EQ(GridColumns(), c.upright ? 60 : 80);
    EXPECT_EQ(ScreenCellWidth(), c.cell_width) << c.monitor.width << " " << c.turned;
    EXPECT_EQ(ScreenCellHeight(), c.cell_height) << c.monitor.width << " " << c.turned;
  }
  // A fixed mode is a wide screen, turned or not.
  ChangeScreenMode({.mode = ScreenMode::k800x600});
  EXPECT_FALSE(PortraitScreen());
  EXPECT_EQ(FrameBitmap().width(), 800);
  SetMonitorSizeSource({});
  ChangeScreenMode({});
}

}  // namespace
