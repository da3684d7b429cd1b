#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

// A palette index, as tables and settings store it: below 216 the cube 36 r + 6 g + b, then greys.
using Colour = int;

namespace colour {

constexpr Colour Cube(int red, int green, int blue) { return 36 * red + 6 * green + blue; }

inline constexpr Colour kBlack = 0;
inline constexpr Colour kWhite = 215;
// Whatever the theme gives the widget.
inline constexpr Colour kDefault = 255;

// On a printer bitmap.
inline constexpr Colour kInk = 0;
inline constexpr Colour kPaper = 255;

inline constexpr Colour kNormalRow = 0;
inline constexpr Colour kAddOnRow = 86;
inline constexpr Colour kCancelledRow = 144;
inline constexpr Colour kLateRow = 180;
inline constexpr Colour kDueRow = 210;

inline constexpr Colour kNormalField = 215;
inline constexpr Colour kInvalidField = 194;

}  // namespace colour

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  static constexpr Rgb Hex(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb)};
  }
  // Five bits of red, six of green and five of blue.
  static constexpr Rgb From565(int bits) {
    return {static_cast<std::uint8_t>((bits >> 8 & 0xF8) | (bits >> 13 & 7)),
            static_cast<std::uint8_t>((bits >> 3 & 0xFC) | (bits >> 9 & 3)),
            static_cast<std::uint8_t>((bits << 3 & 0xF8) | (bits >> 2 & 7))};
  }
  constexpr int To565() const { return (red & 0xF8) << 8 | (green & 0xFC) << 3 | blue >> 3; }

  constexpr bool operator==(const Rgb&) const = default;
};

Rgb PaletteColour(Colour index);
// Colour numbers of 256 and above are 256 + a palette index.
Colour ColourToPaletteIndex(int colour_number);
// `percent` of `over` on `under`.
Rgb Mix(Rgb under, Rgb over, int percent);
// White is colour::kPaper.
Colour NearestPaletteIndex(Rgb rgb);

// What a drawing operation paints with: a colour number, or any colour at any opacity.
struct Ink {
  static constexpr int kOpaque = 255;

  Ink(Colour colour) : rgb(PaletteColour(colour)), index(ColourToPaletteIndex(colour)) {}
  constexpr Ink(Rgb rgb, int opacity_percent = 100)
      : rgb(rgb), alpha(std::clamp(opacity_percent, 0, 100) * kOpaque / 100) {}
  // Lightens what is there (255: to white) or darkens it (-255: to black).
  static Ink Shade(int amount);

  Rgb rgb;
  int alpha = kOpaque;
  std::optional<Colour> index;  // Kept, so that an indexed bitmap gets exactly this one.
};
