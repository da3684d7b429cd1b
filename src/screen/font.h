#pragma once

#include <string>
#include <string_view>
#include <vector>

// Sizes scale with the grid cell.
enum class FontSize {
  kTiny = 0,
  kSmall = 1,
  kNormal = 2,
  kTwoRows = 3,
  kThreeRows = 4,
  kFourRows = 5,
  kHuge = 6,
  kFixed = 7,  // One cell a character.
};

enum class Typeface { kRegular, kBold, kMono };

// A typeface at a size in pixels. The theme makes its own, to shrink a caption until it fits.
struct Font {
  Font(FontSize size);
  Font(Typeface typeface, int pixels) : typeface(typeface), pixels(pixels) {}

  Typeface typeface = Typeface::kRegular;
  int pixels = 0;
};

// Texts are in the program's own code page.
int TextWidth(Font font, std::string_view text);
int TextHeight(Font font);
// Breaks at line feeds and blanks, and inside a word only when it is wider than a line.
std::vector<std::string> WrapTextLines(std::string_view text, int width, Font font);
