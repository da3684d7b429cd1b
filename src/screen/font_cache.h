#pragma once

// The shapes of letters and icons, rendered once for each size and kept for good.

#include <array>
#include <optional>

#include "core/bytes.h"
#include "screen/font.h"
#include "screen/geometry.h"

// One byte of coverage a pixel.
struct RenderedShape {
  PixelRect box;
  Bytes coverage;
};

class SizedFont {
 public:
  // Letters are placed to a quarter of a pixel, which keeps small text evenly spaced.
  static constexpr int kStepsPerPixel = 4;

  static SizedFont& Of(Font font);
  explicit SizedFont(Font font);

  int height() const { return height_; }
  // In steps.
  int Advance(char character);
  // The box is from the pen's pixel at the top of the line; the pen is `step` past that pixel.
  const RenderedShape& Shape(char character, int step);

 private:
  static constexpr int kCharacters = 256;

  Font font_;
  int height_ = 0;
  int baseline_ = 0;
  std::array<std::optional<int>, kCharacters> advances_;
  std::array<std::array<std::optional<RenderedShape>, kStepsPerPixel>, kCharacters> shapes_;
};

// The box is from the top left of a square of `size` pixels.
const RenderedShape& IconShape(char32_t code_point, int size);
