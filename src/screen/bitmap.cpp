// Pixels, rectangles and masks: what every other drawing operation comes down to.

#include "screen/bitmap.h"

#include <cstring>

namespace {

// Nearly everything here ends in FillRect, FillMask or FillPattern, which cut their area to clip()
// before they touch a pixel. That cut is what lets Load, Store and Blend index the bytes
// unchecked, since PushClip keeps every clip inside the bitmap. Colours travel as Rgb or as one
// packed number, and only Load, Store and the kBgrx shortcuts know how a format lays out its
// bytes. Reset sets sides, format and bytes together and drops the clips.
constexpr int kOpaque = Ink::kOpaque;
constexpr int kBevelLight = 110;
constexpr int kBevelShadow = -70;
constexpr gtrl_bitmap::Pattern kDots = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Red lands in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, the layout that the masks in
// BlendPacked expect.
std::uint32_t Packed(Rgb rgb) { return rgb.red << 16 | rgb.green << 8 | rgb.blue; }

// Red and blue lie far enough apart to share one multiplication.
std::uint32_t BlendPacked(std::uint32_t under, std::uint32_t over, std::uint32_t alpha) {
  constexpr std::uint32_t kRedAndBlue = 0xFF00FF;
  constexpr std::uint32_t kGreen = 0x00FF00;
  // Adding the top bit turns 255 into 256, so a full alpha gives exactly `over` and 0 leaves
  // exactly `under`.
  const std::uint32_t weight = alpha + (alpha >> 7);  // 0 to 256.
  const auto mix = [&](std::uint32_t mask) {
    // The weights add up to 256, so the largest sum is 0xFF00FF * 256, which still fits 32 bits.
    // The last mask drops the fractions that slide into the neighbouring channel. Green 0 under
    // green 200 at weight 129 gives 25800 >> 8 = 100.
    return ((under & mask) * (256 - weight) + (over & mask) * weight) >> 8 & mask;
  };
  return mix(kRedAndBlue) | mix(kGreen);
}

// Reading the four bytes as one number gives the layout of Packed on a little-endian machine.
// memcpy keeps this legal at any alignment, and the masks in BlendPacked leave the spare byte 0.
void BlendBgrx(std::uint8_t* pixel, std::uint32_t over, int alpha) {
  std::uint32_t value;
  std::memcpy(&value, pixel, sizeof value);
  value = BlendPacked(value, over, alpha);
  std::memcpy(pixel, &value, sizeof value);
}

// With both sides within the limit, a bitmap takes at most 16384 * 16384 * 4 = 2^30 bytes.
bool IsValidSide(int side) { return side > 0 && side <= gtrl_bitmap::kMaxSide; }

}  // namespace

// The low two bits count half widths and the next two half heights. kRight is 6, binary 01 10: two
// halves across and one down, so a 40 by 20 area gives (x + 40, y + 10). The right and bottom
// points lie just past the last pixel.
PixelPoint AnchorOf(PixelRect area, Align align) {
  const int bits = static_cast<int>(align);
  const auto along = [](int halves, int length) { return length * std::min(halves, 2) / 2; };
  return {area.x + along(bits & 3, area.width), area.y + along(bits >> 2 & 3, area.height)};
}

gtrl_bitmap::gtrl_bitmap(int width, int height, PixelFormat format) {
  Reset(width, height, format);
}

void gtrl_bitmap::Reset(int width, int height, PixelFormat format) {
  const bool valid = IsValidSide(width) && IsValidSide(height);
  width_ = valid ? width : 0;
  height_ = valid ? height : 0;
  format_ = format;
  // Offset reads width_ and format_, so both must be set before this line. One bad side zeroes
  // both, which keeps bounds() in step with the bytes.
  pixels_ = Bytes(Offset(0, height_));
  clips_.clear();
}

bool gtrl_bitmap::Reset(int width, int height, PixelFormat format, ByteSpan pixels) {
  // The sides are tested first, so the product is only taken of small positive numbers.
  if (!IsValidSide(width) || !IsValidSide(height) ||
      pixels.size() != std::size_t(width) * height * static_cast<int>(format)) {
    return false;
  }
  // The copy comes before the other Reset, because `pixels` may be a view of this bitmap's own
  // bytes, which that call replaces.
  Bytes copy(pixels.begin(), pixels.end());
  Reset(width, height, format);
  pixels_ = std::move(copy);
  return true;
}

// `y` must be a row of the bitmap.
ByteSpan gtrl_bitmap::Row(int y) const { return pixels().subspan(Offset(0, y), Offset(width_, 0)); }

// Cutting to the current clip means that a nested clip can only narrow, never reach outside the
// one around it.
void gtrl_bitmap::PushClip(PixelRect area) { clips_.push_back(area.Intersection(clip())); }

void gtrl_bitmap::PopClip() {
  // The stack can be empty here when Reset has cleared it while a ClipScope was alive.
  if (!clips_.empty()) clips_.pop_back();
}

Rgb gtrl_bitmap::Load(PixelPoint point) const {
  const std::uint8_t* pixel = &pixels_[Offset(point.x, point.y)];
  switch (format_) {
    case PixelFormat::kIndexed: return PaletteColour(pixel[0]);
    case PixelFormat::kRgb565: return Rgb::From565(pixel[0] | pixel[1] << 8);
    default: return {pixel[2], pixel[1], pixel[0]};
  }
}

void gtrl_bitmap::Store(PixelPoint point, Rgb rgb) {
  std::uint8_t* pixel = &pixels_[Offset(point.x, point.y)];
  switch (format_) {
    case PixelFormat::kIndexed: pixel[0] = NearestPaletteIndex(rgb); break;
    case PixelFormat::kRgb565:
      pixel[0] = rgb.To565() & 0xFF;
      pixel[1] = rgb.To565() >> 8;
      break;
    // Serves kBgr and kBgrx alike; the spare byte of kBgrx is left as it was.
    default:
      pixel[0] = rgb.blue;
      pixel[1] = rgb.green;
      pixel[2] = rgb.red;
  }
}

void gtrl_bitmap::Blend(PixelPoint point, const Ink& ink, int coverage) {
  if (format_ == PixelFormat::kIndexed) {
    // An indexed pixel can't be partly inked: coverage up to 127 is dropped, and from 128 it
    // counts as full.
    if (coverage <= kOpaque / 2) return;
    coverage = kOpaque;
    // An ink that names a palette index is stored as that index, without a search for the nearest
    // colour that might settle on another entry.
    if (ink.index && ink.alpha == kOpaque) {
      pixels_[Offset(point.x, point.y)] = *ink.index;
      return;
    }
  }
  // Both factors run from 0 to 255, so alpha 128 at coverage 128 gives 16384 / 255 = 64.
  const int alpha = ink.alpha * coverage / kOpaque;
  Store(point, Rgb::Hex(BlendPacked(Packed(Load(point)), Packed(ink.rgb), alpha)));
}

Rgb gtrl_bitmap::GetPixelRGB(PixelPoint point) const {
  return bounds().Contains(point) ? Load(point) : Rgb{};
}

Colour gtrl_bitmap::GetPixelIndex(PixelPoint point) const {
  if (!bounds().Contains(point)) return colour::kBlack;
  return format_ == PixelFormat::kIndexed ? pixels_[Offset(point.x, point.y)]
                                          : NearestPaletteIndex(Load(point));
}

void gtrl_bitmap::FillRect(PixelRect area, Ink ink) {
  area = area.Intersection(clip());
  // An empty area must stop here, as the code below takes the address of its first pixel.
  if (area.empty() || ink.alpha == 0) return;

  if (ink.alpha == kOpaque) {
    // One pixel is doubled along the first row, and that row is copied down.
    Blend({area.x, area.y}, ink, kOpaque);
    std::uint8_t* first = &pixels_[Offset(area.x, area.y)];
    const std::size_t length = Offset(area.width, 0);
    // Ten pixels of 4 bytes are 40 bytes: the copies are 4, 8, 16 and then the remaining 8. None
    // is longer than what is already done, so source and target never overlap.
    for (std::size_t done = bytes_per_pixel(); done < length; done *= 2) {
      std::memcpy(first + done, first, std::min(done, length - done));
    }
    for (int y = 1; y < area.height; ++y) std::memcpy(first + Offset(0, y), first, length);
    return;
  }
  const std::uint32_t over = Packed(ink.rgb);
  for (int y = area.y; y < area.bottom(); ++y) {
    if (format_ == PixelFormat::kBgrx) {
      std::uint8_t* row = &pixels_[Offset(area.x, y)];
      for (int x = 0; x < area.width; ++x) BlendBgrx(row + x * sizeof over, over, ink.alpha);
    } else {
      for (int x = area.x; x < area.right(); ++x) Blend({x, y}, ink, kOpaque);
    }
  }
}

void gtrl_bitmap::FillMask(PixelRect area, ByteSpan coverage, Ink ink) {
  const PixelRect shown = area.Intersection(clip());
  // `coverage` is laid out for the uncut area, so it is measured against that; when too short,
  // nothing is drawn.
  if (shown.empty() || coverage.size() < std::size_t(area.width) * area.height) return;

  const std::uint32_t over = Packed(ink.rgb);
  for (int y = shown.y; y < shown.bottom(); ++y) {
    // Skips the mask bytes that the clip cuts off. With area.x at -3 and shown.x at 0, each row
    // starts at its fourth byte.
    const std::uint8_t* mask = &coverage[std::size_t(y - area.y) * area.width + shown.x - area.x];
    std::uint8_t* row = &pixels_[Offset(shown.x, y)];
    for (int x = 0; x < shown.width; ++x) {
      if (mask[x] == 0) continue;
      if (format_ == PixelFormat::kBgrx) {
        BlendBgrx(row + x * sizeof over, over, mask[x] * ink.alpha / kOpaque);
      } else {
        Blend({shown.x + x, y}, ink, mask[x]);
      }
    }
  }
}

void gtrl_bitmap::FrameRect(PixelRect area, Ink ink, int thickness) {
  const PixelRect inside = area.Inset(thickness, thickness);
  // No middle is left, as with thickness 3 in an area 5 high, so the strips would overlap; the
  // whole area is filled instead.
  if (inside.empty()) return FillRect(area, ink);
  FillRect({area.x, area.y, area.width, thickness}, ink);
  FillRect({area.x, inside.bottom(), area.width, thickness}, ink);
  // The side strips run only between the top and bottom ones, so translucent ink doesn't fall
  // twice on the corners.
  FillRect({area.x, inside.y, thickness, inside.height}, ink);
  FillRect({inside.right(), inside.y, thickness, inside.height}, ink);
}

void gtrl_bitmap::HLine(int left, int right, int y, Ink ink) {
  FillRect(PixelRect::Spanning({left, y}, {right, y}), ink);
}

void gtrl_bitmap::VLine(int x, int top, int bottom, Ink ink) {
  FillRect(PixelRect::Spanning({x, top}, {x, bottom}), ink);
}

void gtrl_bitmap::FillPattern(PixelRect area, const Pattern& pattern, Ink foreground,
                              Ink background) {
  area = area.Intersection(clip());
  for (int y = area.y; y < area.bottom(); ++y) {
    for (int x = area.x; x < area.right(); ++x) {
      // The pattern is fixed to the bitmap's origin, not to the area, so neighbouring fills join
      // without a seam. Clipping has made x and y non-negative, as the remainder and the shift
      // need. Column 10 tests 0x80 >> 2.
      const bool set = pattern[y % 8] & (0x80 >> x % 8);
      Blend({x, y}, set ? foreground : background, kOpaque);
    }
  }
}

void gtrl_bitmap::FocusFrame(PixelRect area) {
  // Without this an area 10 wide and 0 high would still get sides one pixel thick.
  if (area.empty()) return;
  for (const PixelRect side : {PixelRect{area.x, area.y, area.width, 1},
                               PixelRect{area.x, area.bottom() - 1, area.width, 1},
                               PixelRect{area.x, area.y, 1, area.height},
                               PixelRect{area.right() - 1, area.y, 1, area.height}}) {
    FillPattern(side, kDots, colour::kBlack, colour::kWhite);
  }
}

void gtrl_bitmap::Bevel(PixelRect area, bool sunken, int edge_width) {
  // At most half of either side, so that opposite edges don't meet: an area 3 wide gets an edge of
  // 1 even when 2 is asked for.
  const int edge = std::min({edge_width, area.width / 2, area.height / 2});
  const int above = sunken ? kBevelShadow : kBevelLight;
  const int below = sunken ? kBevelLight : kBevelShadow;
  // The four strips share no pixel, so none is shaded twice. The right strip takes both right
  // corners, and the bottom one takes the lower left.
  ShadeRect({area.x, area.y, area.width - edge, edge}, above);
  ShadeRect({area.x, area.y + edge, edge, area.height - 2 * edge}, above);
  ShadeRect({area.x, area.bottom() - edge, area.width - edge, edge}, below);
  ShadeRect({area.right() - edge, area.y, edge, area.height}, below);
}
