/*
 * Checks the theme by measuring what it gives: colours are compared by contrast, and buttons are
 * painted into bitmaps whose pixels are read back. Greys stand in for what is left when hue cannot
 * be told apart. The last test changes the colour settings of a temporary site and loads them into
 * the theme.
 */
#include "screen/theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "screen/display.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

// Whole-number weights that add up to 10: full red gives 76, full green 153 and full blue 25.
int Grey(Rgb rgb) { return (rgb.red * 3 + rgb.green * 6 + rgb.blue) / 10; }

// As the accessibility guidelines reckon it: 4.5 is enough for text.
double Contrast(Rgb a, Rgb b) {
  const auto luminance = [](Rgb rgb) {
    // Undoes the sRGB curve, because luminance is a weighted sum of linear light and not of the
    // stored levels.
    const auto linear = [](int level) {
      const double v = level / 255.0;
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb.red) + 0.7152 * linear(rgb.green) + 0.0722 * linear(rgb.blue);
  };
  // The 0.05 keeps the division away from zero and sets the range: black on white gives 1.05 /
  // 0.05 = 21, equal colours give 1.
  const double la = luminance(a) + 0.05;
  const double lb = luminance(b) + 0.05;
  // The lighter one goes on top, so the order of the arguments does not matter.
  return std::max(la, lb) / std::min(la, lb);
}

TEST(Theme, SoftensThePaletteAndKeepsEveryColourApart) {
  std::set<std::tuple<int, int, int>> seen;
  // 255 is no colour of its own: it stands for a widget's default.
  for (Colour colour = 0; colour < colour::kDefault; ++colour) {
    const Rgb shown = Theme::Shown(colour);
    seen.insert({shown.red, shown.green, shown.blue});
  }
  // As many different colours as indexes: no two indexes were softened into the same one.
  EXPECT_EQ(seen.size(), 255u);
  EXPECT_EQ(Theme::Shown(colour::kWhite), Rgb::Hex(0xFFFFFF));
  // A colour number with 256 added shows the same as its palette index, here 471 as 215.
  EXPECT_EQ(Theme::Shown(256 + 215), Theme::Shown(215));
  // The strongest red of the cube loses some red and gains some green, which makes it softer than
  // pure red.
  const Rgb red = Theme::Shown(colour::Cube(5, 0, 0));
  EXPECT_LT(red.red, 255);
  EXPECT_GT(red.green, 0);
}

TEST(Theme, TextOnAnyColourHasStrongContrast) {
  for (Colour colour = 0; colour < 256; ++colour) {
    const Rgb fill = Theme::Shown(colour);
    EXPECT_GE(Contrast(Theme::TextOn(fill), fill), 4.5) << colour;
  }
}

TEST(Theme, RowColoursStayReadableOnWhite) {
  for (const Colour row :
       {colour::kLateRow, colour::kCancelledRow, colour::kDueRow, colour::kAddOnRow}) {
    const RowColours colours = CurrentTheme().Row(row);
    EXPECT_TRUE(colours.tint.has_value()) << row;
    EXPECT_GE(Contrast(*colours.tint, colours.ink), 4.5) << row;
  }
  // A normal row has no tint, so callers must test for one before they use it.
  EXPECT_FALSE(CurrentTheme().Row(colour::kNormalRow).tint);
}

// Drawn in greys, so that a state cannot rest on red against green.
std::vector<int> GreyButton(TableLook look) {
  gtrl_bitmap bitmap(160, 96);
  bitmap.Clear(Rgb::Hex(0xF3F4F6));
  ButtonLook button{.caption = "12", .table = look};
  CurrentTheme().PaintButton(bitmap, bitmap.bounds(), button);
  std::vector<int> greys;
  // Row by row, so that the same index means the same pixel in two pictures.
  for (int y = 0; y < bitmap.height(); ++y) {
    for (int x = 0; x < bitmap.width(); ++x) greys.push_back(Grey(bitmap.GetPixelRGB({x, y})));
  }
  return greys;
}

TEST(Theme, TableStatesDifferAtAGlanceEvenInGrey) {
  const std::vector looks = {TableLook::kUsedToday, TableLook::kFree, TableLook::kSubtotalPrinted,
                             TableLook::kOpen, TableLook::kReserved};
  for (std::size_t a = 0; a < looks.size(); ++a) {
    // Starting after a compares each pair once: five looks make ten pairs.
    for (std::size_t b = a + 1; b < looks.size(); ++b) {
      const std::vector<int> first = GreyButton(looks[a]);
      const std::vector<int> second = GreyButton(looks[b]);
      int differ = 0;
      // A pixel counts when its grey is more than 24 levels off. Of the 15360 pixels more than 768
      // must differ, a twentieth of the button.
      for (std::size_t i = 0; i < first.size(); ++i) differ += std::abs(first[i] - second[i]) > 24;
      EXPECT_GT(differ, static_cast<int>(first.size()) / 20)
          << int(looks[a]) << " " << int(looks[b]);
    }
  }
}

TEST(Theme, AButtonShowsWhenItIsHeldOrDisabled) {
  const auto paint = [](WidgetState state) {
    gtrl_bitmap bitmap(160, 96);
    CurrentTheme().PaintButton(bitmap, bitmap.bounds(), {.caption = "Print", .state = state});
    // One pixel near the left edge at about half the height stands for the button's fill.
    return bitmap.GetPixelRGB({20, 50});
  };
  const Rgb normal = paint({});
  EXPECT_LT(Grey(paint({.held = true})), Grey(normal) - 15);
  EXPECT_NE(paint({.enabled = false}), normal);
}

}  // namespace

namespace {

TEST(Theme, TheSiteMayChooseTheColoursOfButtonsWindowsAndTheDesktop) {
  TemporarySite site;
  ASSERT_TRUE(gtrlsc01.Open());
  // Kept to show later that erasing the key brings back this same colour.
  const Rgb desktop = CurrentTheme().Desktop();
  ASSERT_TRUE(SetConfigInt("CORJAN", colour::Cube(4, 5, 4)));
  // Stored with 256 added, it is still read as the palette index.
  ASSERT_TRUE(SetConfigInt("CORFND", 256 + colour::Cube(0, 1, 2)));
  ASSERT_TRUE(SetConfigInt("CORBOT", colour::kDefault));
  // The stored settings reach the theme through this call, which is why it is repeated after the
  // key is erased.
  LoadThemeColours();
  EXPECT_EQ(CurrentTheme().Surface(), Theme::Shown(colour::Cube(4, 5, 4)));
  EXPECT_EQ(CurrentTheme().Desktop(), Theme::Shown(colour::Cube(0, 1, 2)));
  gtrl_bitmap bitmap(160, 96);
  CurrentTheme().PaintButton(bitmap, bitmap.bounds(), {.caption = "Print"});
  EXPECT_EQ(bitmap.GetPixelRGB({20, 50}), Rgb::Hex(0xFFFFFF));  // 255: the theme's own.
  ASSERT_TRUE(EraseConfigKey("CORFND"));
  LoadThemeColours();
  EXPECT_EQ(CurrentTheme().Desktop(), desktop);
}

}  // namespace
