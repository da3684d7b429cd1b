#include "screen/colour.h"

#include <array>
#include <cstdlib>

namespace {

constexpr int kPaletteSize = 256;
constexpr int kCubeSide = 6;
constexpr int kCubeStep = 51;
constexpr int kFirstGrey = 216;
constexpr int kGreyCount = kPaletteSize - kFirstGrey;

// From nearly black to white, passing by the cube's own greys.
constexpr std::uint8_t GreyLevel(int grey) {
  const int level = (grey + 1) * 255 / kGreyCount;
  return level % kCubeStep == 0 && level != 255 ? level + 2 : level;
}

constexpr std::array<Rgb, kPaletteSize> kPalette = [] {
  std::array<Rgb, kPaletteSize> palette;
  const auto level = [](int step) { return std::uint8_t(step % kCubeSide * kCubeStep); };
  for (int i = 0; i < kFirstGrey; ++i) {
    palette[i] = {level(i / (kCubeSide * kCubeSide)), level(i / kCubeSide), level(i)};
  }
  for (int i = 0; i < kGreyCount; ++i) {
    palette[kFirstGrey + i] = {GreyLevel(i), GreyLevel(i), GreyLevel(i)};
  }
  return palette;
}();

int Distance(Rgb a, Rgb b) {
  return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

}  // namespace

Colour ColourToPaletteIndex(int colour_number) { return colour_number & (kPaletteSize - 1); }

Rgb PaletteColour(Colour index) { return kPalette[ColourToPaletteIndex(index)]; }

Rgb Mix(Rgb under, Rgb over, int percent) {
  const auto mix = [percent](int a, int b) {
    return static_cast<std::uint8_t>((a * (100 - percent) + b * percent + 50) / 100);
  };
  return {mix(under.red, over.red), mix(under.green, over.green), mix(under.blue, over.blue)};
}

Colour NearestPaletteIndex(Rgb rgb) {
  const auto step = [](int level) { return (level + kCubeStep / 2) / kCubeStep; };
  const Colour cube = colour::Cube(step(rgb.red), step(rgb.green), step(rgb.blue));
  const int mean = (rgb.red + rgb.green + rgb.blue) / 3;
  const Colour grey = kFirstGrey + std::max(0, (mean * kGreyCount + 127) / 255 - 1);
  return Distance(rgb, kPalette[cube]) < Distance(rgb, kPalette[grey]) ? cube : grey;
}

Ink Ink::Shade(int amount) {
  Ink ink(PaletteColour(amount > 0 ? colour::kWhite : colour::kBlack));
  ink.alpha = std::abs(std::clamp(amount, -kOpaque, kOpaque));
  return ink;
}
