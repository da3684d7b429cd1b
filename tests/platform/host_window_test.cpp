#include "platform/host_window.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(HostWindow, WindowPointsLandOnTheUprightFrameWhateverTheTurn) {
  // A 640 x 480 frame; turned a quarter it is shown 480 wide, here at twice the size.
  struct Case {
    Rotation rotation;
    HostSize window;
    int x, y;
    FramePoint expected;
  };
  const Case cases[] = {
      {Rotation::kNone, {640, 480}, 10, 20, {10, 20}},
      {Rotation::kNone, {1280, 960}, 20, 40, {10, 20}},
      {Rotation::kNone, {800, 480}, 90, 0, {10, 0}},  // Bars at the sides.
      {Rotation::kQuarter, {480, 640}, 0, 0, {0, 479}},
      {Rotation::kQuarter, {480, 640}, 479, 639, {639, 0}},
      {Rotation::kHalf, {640, 480}, 0, 0, {639, 479}},
      {Rotation::kThreeQuarters, {960, 1280}, 0, 0, {639, 0}},
  };
  for (const Case& c : cases) {
    const FramePoint point = WindowToFrame(c.x, c.y, c.window, {640, 480}, c.rotation);
    EXPECT_EQ(point.x, c.expected.x) << static_cast<int>(c.rotation) << " " << c.x << "," << c.y;
    EXPECT_EQ(point.y, c.expected.y) << static_cast<int>(c.rotation) << " " << c.x << "," << c.y;
  }
}

TEST(HostWindow, HostKeysBecomeScanCodesWithMainRowAndKeypadApart) {
  EXPECT_EQ(ScanCodeOfUsbKey(4), 30);     // a
  EXPECT_EQ(ScanCodeOfUsbKey(30), 2);     // 1 of the main row
  EXPECT_EQ(ScanCodeOfUsbKey(89), 79);    // 1 of the keypad
  EXPECT_EQ(ScanCodeOfUsbKey(88), 128);   // keypad Enter, extended
  EXPECT_EQ(ScanCodeOfUsbKey(76), 183);   // Delete
  EXPECT_EQ(ScanCodeOfUsbKey(230), 156);  // AltGr
  EXPECT_EQ(ScanCodeOfUsbKey(68), 87);    // F11
  EXPECT_EQ(ScanCodeOfUsbKey(1000), 0);
}

}  // namespace
}  // namespace platform
