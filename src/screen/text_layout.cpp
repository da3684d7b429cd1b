#include "screen/text_layout.h"

#include <algorithm>

#include "core/text.h"

namespace {

// Below this a waiter at arm's length cannot read it.
constexpr int kSmallestReadablePixels = 8;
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

FittedText Fitted(Font font, std::vector<std::string> lines, bool fits) {
  return {font, std::move(lines), TextHeight(font), fits};
}

}  // namespace

FittedText FitText(std::string_view text, Font largest, int width, int height) {
  const int smallest = std::min(largest.pixels, kSmallestReadablePixels);
  // First with whole words, then letting a long word break.
  for (const bool whole_words : {true, false}) {
    for (Font font = largest; font.pixels >= smallest; font.pixels = NextSmaller(font.pixels)) {
      std::optional<std::vector<std::string>> lines =
          whole_words ? WholeWordLines(text, font, width) : WrapTextLines(text, width, font);
      if (!lines) continue;
      if (static_cast<int>(lines->size()) * TextHeight(font) <= height) {
        return Fitted(font, std::move(*lines), true);
      }
      if (font.pixels == smallest) break;
    }
  }
  const Font font(largest.typeface, smallest);
  return Fitted(font, WrapTextLines(text, width, font), false);
}

FittedText FitLine(std::string_view text, Font largest, int width) {
  const int smallest = std::max(1, largest.pixels * kColumnShrinkPercent / 100);
  Font font = largest;
  for (; font.pixels > smallest && TextWidth(font, text) > width;) {
    font.pixels = std::max(smallest, NextSmaller(font.pixels));
  }
  if (TextWidth(font, text) <= width) return Fitted(font, {std::string(text)}, true);

  std::string line(text);
  while (!line.empty() && TextWidth(font, line + std::string(kDots)) > width) line.pop_back();
  return Fitted(font, {StrTrimRight(line) + std::string(kDots)}, false);
}
