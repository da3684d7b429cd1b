/*
 * Checks that the icon numbers stored in buttons lead to pictures, and that drawing changes the
 * bitmap only when the glyph exists.
 */
#include "screen/glyph.h"

#include <gtest/gtest.h>

namespace {

TEST(Glyph, EveryStoredButtonIconHasAPictureAndAnUnknownOneDrawsNothing) {
  // As button values hold them: the glyph number plus one.
  for (const int stored : {1,  2,  3,  4,  5,  6,  7,  8,  11, 15, 20, 21, 22, 24, 26, 27,
                           30, 31, 32, 33, 34, 35, 46, 50, 56, 59, 61, 67, 69, 70, 98, 124}) {
    EXPECT_TRUE(Glyph(static_cast<Icon>(stored)).exists()) << stored;
    EXPECT_EQ(GetGlyph(stored - 1).exists(), true) << stored;
  }
  gtrl_bitmap bitmap(64, 64);
  // On a white ground a single inked pixel shows: 998 must leave it untouched before a real glyph
  // is drawn on the same bitmap.
  bitmap.Clear(colour::kWhite);
  DrawGlyph(998, bitmap, {0, 0});
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(bitmap.GetPixelRGB({x, y}), Rgb::Hex(0xFFFFFF));
  }
  DrawGlyph(GlyphNumberOf(Icon::kPrint), bitmap, {0, 0});
  bool inked = false;
  for (int y = 0; y < 64 && !inked; ++y) {
    for (int x = 0; x < 64 && !inked; ++x) inked = bitmap.GetPixelRGB({x, y}) != Rgb::Hex(0xFFFFFF);
  }
  EXPECT_TRUE(inked);
}

}  // namespace
