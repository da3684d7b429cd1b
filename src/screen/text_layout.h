#pragma once

// Fits a text into a box: it wraps, then shrinks.

#include <string>
#include <string_view>
#include <vector>

#include "screen/font.h"

enum class Justify { kLeft = 0, kCentre = 1, kRight = 2 };

struct FittedText {
  Font font = FontSize::kNormal;
  std::vector<std::string> lines;
  int line_height = 0;
  bool fits = true;         // False when even the smallest readable size overflows.
  bool words_whole = true;  // False when a word wider than the box had to break.

  int height() const { return line_height * static_cast<int>(lines.size()); }
};

// Lines break at line feeds and blanks; a word stays whole. A text that fits only below reading
// size, or not at all, does not fit; only then, at reading size, may a long word break.
FittedText FitText(std::string_view text, Font largest, int width, int height);

// For data in a column: one line that shrinks a little and then ends in dots.
FittedText FitLine(std::string_view text, Font largest, int width);
