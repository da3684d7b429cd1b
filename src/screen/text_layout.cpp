#include "screen/text_layout.h"

#include <algorithm>

#include "core/text.h"

namespace {

// Below this a waiter at arm's length cannot read it.
constexpr int kSmallestReadablePixels = 8;
// A word shrinks this far, unreadable and so not fitting, before it is broken.
constexpr int kSmallestDrawnPixels = 5;
// Data in a column shrinks to this share of its font before it ends in dots.
constexpr int kColumnShrinkPercent = 80;
constexpr int kShrinkStepPercent = 92;
constexpr std::string_view kDots = "...";

int NextSmaller(int pixels) { return std::min(pixels - 1, pixels * kShrinkStepPercent / 100); }

// The lines of `text` at that size, when every word stays whole.
std::optional<std::vector<std::string>> WholeWordLines(std::string_view text, Font font,
                                                       int width) {
  for (const std::string& paragraph : SplitLines(text)) {
    for (const std::string& word : Split(paragraph, ' ')) {
      if (TextWidth(font, word) > width) return std::nullopt;
    }
  }
  return WrapTextLines(text, width, font);
}

FittedText Fitted(Font font, std::vector<std::string> lines, bool fits, bool words_whole) {
  return {font, std::move(lines), TextHeight(font), fits, words_whole};
}

}  // namespace

FittedText FitText(std::string_view text, Font largest, int width, int height) {
  const int smallest = std::min(largest.pixels, kSmallestReadablePixels);
  const int least = std::min(largest.pixels, kSmallestDrawnPixels);
  // Words stay whole: "Consumption" shrinks, even below reading size, rather than end in "n".
  for (Font font = largest; font.pixels >= least; font.pixels = NextSmaller(font.pixels)) {
    std::optional<std::vector<std::string>> lines = WholeWordLines(text, font, width);
    if (lines && static_cast<int>(lines->size()) * TextHeight(font) <= height) {
      return Fitted(font, std::move(*lines), font.pixels >= smallest, true);
    }
    if (font.pixels == least) break;
  }
  // Nothing helps: at reading size, overflowing.
  const Font font(largest.typeface, smallest);
  return Fitted(font, WrapTextLines(text, width, font), false,
                WholeWordLines(text, font, width).has_value());
}

FittedText FitLine(std::string_view text, Font largest, int width) {
  const int smallest = std::max(1, largest.pixels * kColumnShrinkPercent / 100);
  Font font = largest;
  for (; font.pixels > smallest && TextWidth(font, text) > width;) {
    font.pixels = std::max(smallest, NextSmaller(font.pixels));
  }
  if (TextWidth(font, text) <= width) return Fitted(font, {std::string(text)}, true, true);

  std::string line(text);
  while (!line.empty() && TextWidth(font, line + std::string(kDots)) > width) line.pop_back();
  return Fitted(font, {StrTrimRight(line) + std::string(kDots)}, false, true);
}
