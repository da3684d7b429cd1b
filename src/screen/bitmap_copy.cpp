// Copying, scaling and converting bitmaps.

#include <cmath>
#include <cstring>

#include "screen/bitmap.h"

namespace {

// Blit and BlitStretch draw into the existing pixels, cut to the clip. The operations that change
// size or format build a second bitmap, draw into it and move it over this one, clips included, so
// only ConvertFormat, which copies them across, keeps the clips. Smooth stretching gives each
// target pixel a weighted mean of the source pixels under its Footprint, one for each axis. ToBmp
// converts a copy and writes it out row by row.
constexpr std::uint32_t kBmpFileHeaderSize = 14;
constexpr std::uint32_t kBmpInfoSize = 40;
constexpr std::uint32_t kBmpPixelsOffset = kBmpFileHeaderSize + kBmpInfoSize;
constexpr int kBmpBitsPerPixel = 24;
constexpr int kBmpPixelsPerMetre = 2835;

// BMP rows are padded to a multiple of four bytes: 5 pixels are 15 bytes and take 16.
std::size_t BmpRowSize(int width) { return (std::size_t(width) * 3 + 3) / 4 * 4; }

// The source pixels, along one axis, that make one pixel of a stretched copy.
struct Footprint {
  // In source coordinates, where a whole number is the middle of a pixel.
  double centre;
  // The distance at which a pixel's weight has fallen to 0.
  double reach;

  // Pixels exactly `reach` away weigh nothing and are left out. Centre 2.5 with reach 1 gives
  // pixels 2 and 3, at weight 0.5 each.
  int first() const { return static_cast<int>(std::floor(centre - reach)) + 1; }
  int last() const { return static_cast<int>(std::ceil(centre + reach)) - 1; }
  int nearest() const { return static_cast<int>(std::floor(centre + 0.5)); }
  double Weight(int pixel) const { return 1 - std::abs(pixel - centre) / reach; }
};

// `to_length` must not be 0. Shrinking 8 pixels to 4 has scale 2, so pixel 0 gets centre 0.5 and
// reach 2. When enlarging, the reach stays 1, which blends the two nearest pixels.
Footprint FootprintOf(int pixel, int to_length, int from_start, int from_length) {
  const double scale = double(from_length) / to_length;
  return {from_start + (pixel + 0.5) * scale - 0.5, std::max(1.0, scale)};
}

class ColourSum {
 public:
  void Add(Rgb rgb, double weight = 1) {
    red_ += rgb.red * weight;
    green_ += rgb.green * weight;
    blue_ += rgb.blue * weight;
    weight_ += weight;
  }
  // With no weight added the mean is black, which avoids a division by zero.
  Rgb Mean() const { return weight_ > 0 ? Rgb{Mean(red_), Mean(green_), Mean(blue_)} : Rgb{}; }

 private:
  std::uint8_t Mean(double sum) const { return static_cast<std::uint8_t>(sum / weight_ + 0.5); }

  double red_ = 0, green_ = 0, blue_ = 0, weight_ = 0;
};

// Only pixels inside `from` count, so nothing bleeds in from its surroundings. Mean divides by the
// weight really added, so edges don't darken.
Rgb Sample(const gtrl_bitmap& source, PixelRect from, Footprint across, Footprint down) {
  ColourSum sum;
  const int right = std::min(across.last(), from.right() - 1);
  const int bottom = std::min(down.last(), from.bottom() - 1);
  for (int y = std::max(down.first(), from.y); y <= bottom; ++y) {
    for (int x = std::max(across.first(), from.x); x <= right; ++x) {
      sum.Add(source.GetPixelRGB({x, y}), across.Weight(x) * down.Weight(y));
    }
  }
  return sum.Mean();
}

// Each square of `factor` pixels becomes the one pixel that `reduce` makes of its colours.
template <typename Reduce>
void Shrink(gtrl_bitmap& bitmap, int factor, const Reduce& reduce) {
  if (factor <= 1) return;
  // Columns and rows that don't fill a square are dropped: width 10 by factor 4 becomes 2. A
  // factor larger than a side leaves the bitmap empty.
  gtrl_bitmap small(bitmap.width() / factor, bitmap.height() / factor, bitmap.format());
  std::vector<Rgb> square;
  for (int y = 0; y < small.height(); ++y) {
    for (int x = 0; x < small.width(); ++x) {
      square.clear();
      for (int i = 0; i < factor * factor; ++i) {
        // Walks the square row by row: with factor 3, i = 5 is column 2 of row 1.
        square.push_back(bitmap.GetPixelRGB({x * factor + i % factor, y * factor + i / factor}));
      }
      small.SetPixelRGB({x, y}, reduce(square));
    }
  }
  bitmap = std::move(small);
}

int ScaledSide(int side, double scale) {
  constexpr double kLimit = 1 << 24;
  // A negative or NaN product fails the test and gives 0. The limit is applied before the cast,
  // since converting a double too large for int is undefined.
  return side * scale > 0 ? static_cast<int>(std::min(side * scale, kLimit)) : 0;
}

}  // namespace

void gtrl_bitmap::CopyPixel(PixelPoint to, const gtrl_bitmap& source, PixelPoint from) {
  // Between equal formats the bytes are copied as they are, which keeps palette indexes exact;
  // otherwise the pixel goes through Rgb.
  if (source.format_ != format_) return Store(to, source.Load(from));
  std::memcpy(&pixels_[Offset(to.x, to.y)], &source.pixels_[source.Offset(from.x, from.y)],
              bytes_per_pixel());
}

void gtrl_bitmap::Blit(PixelPoint to, const gtrl_bitmap& source, PixelRect from, BlitMode mode) {
  // Drawing from itself needs a copy, as rows could overlap in memcpy and later rows could read
  // pixels already overwritten.
  if (&source == this) return Blit(to, gtrl_bitmap(source), from, mode);
  const int dx = to.x - from.x;
  const int dy = to.y - from.y;
  // Cut in source coordinates, moved, then cut in target coordinates, so each pixel below exists
  // in both bitmaps. A `from` at x -2, 8 wide, going to x 10 has dx 12 and covers 12 to 17.
  const PixelRect area = from.Intersection(source.bounds()).Moved(dx, dy).Intersection(clip());
  if (area.empty()) return;

  const bool keyed = mode == BlitMode::kColourKey;
  // Must follow the test above, since an empty source has no pixel here. The key is compared as a
  // colour, so different indexes of the same colour all count as the key.
  const Rgb key = source.Load({0, 0});
  for (int y = area.y; y < area.bottom(); ++y) {
    if (!keyed && source.format_ == format_) {
      std::memcpy(&pixels_[Offset(area.x, y)], &source.pixels_[source.Offset(area.x - dx, y - dy)],
                  Offset(area.width, 0));
      continue;
    }
    for (int x = area.x; x < area.right(); ++x) {
      const PixelPoint origin = {x - dx, y - dy};
      if (!keyed || source.Load(origin) != key) CopyPixel({x, y}, source, origin);
    }
  }
}

void gtrl_bitmap::BlitStretch(PixelRect to, const gtrl_bitmap& source, PixelRect from,
                              bool smooth) {
  if (&source == this) return BlitStretch(to, gtrl_bitmap(source), from, smooth);
  // What is left after this cut is stretched over the whole of `to`.
  from = from.Intersection(source.bounds());
  if (from.empty()) return;
  // At equal size Blit gives an exact copy without resampling.
  if (to.width == from.width && to.height == from.height) return Blit({to.x, to.y}, source, from);

  const PixelRect area = to.Intersection(clip());
  for (int y = area.y; y < area.bottom(); ++y) {
    // Measured from the uncut corner of `to`, so a clip hides part of the picture without shifting
    // it.
    const Footprint down = FootprintOf(y - to.y, to.height, from.y, from.height);
    for (int x = area.x; x < area.right(); ++x) {
      const Footprint across = FootprintOf(x - to.x, to.width, from.x, from.width);
      if (smooth) {
        Store({x, y}, Sample(source, from, across, down));
      } else {
        CopyPixel({x, y}, source, {across.nearest(), down.nearest()});
      }
    }
  }
}

void gtrl_bitmap::BlitScaled(PixelPoint to, const gtrl_bitmap& source, double x_scale,
                             double y_scale) {
  BlitStretch({to.x, to.y, ScaledSide(source.width_, x_scale), ScaledSide(source.height_, y_scale)},
              source, source.bounds());
}

void gtrl_bitmap::ConvertFormat(PixelFormat format) {
  if (format == format_) return;
  gtrl_bitmap converted(width_, height_, format);
  converted.Blit({0, 0}, *this, bounds());
  // The clips are copied only after the Blit, which they would otherwise cut. A living ClipScope
  // still finds its entry to pop.
  converted.clips_ = clips_;
  *this = std::move(converted);
}

void gtrl_bitmap::ShrinkAverage(int factor) {
  Shrink(*this, factor, [](const std::vector<Rgb>& square) {
    ColourSum sum;
    for (const Rgb rgb : square) sum.Add(rgb);
    return sum.Mean();
  });
}

void gtrl_bitmap::ShrinkMedian(int factor) {
  Shrink(*this, factor, [](std::vector<Rgb>& square) {
    const auto middle = square.begin() + square.size() / 2;
    // Orders by the sum of the channels only as far as needed to place the middle one. For 4
    // pixels that is the third darkest.
    std::ranges::nth_element(square, middle, {},
                             [](Rgb rgb) { return rgb.red + rgb.green + rgb.blue; });
    return *middle;
  });
}

void gtrl_bitmap::Enlarge(int factor) {
  // Dividing the limit avoids an overflow in the product, and the 1 avoids a division by zero on
  // an empty bitmap. A side of 5000 allows factor 3; factor 4 changes nothing.
  if (factor <= 1 || factor > kMaxSide / std::max({width_, height_, 1})) return;
  gtrl_bitmap large(width_ * factor, height_ * factor, format_);
  large.BlitStretch(large.bounds(), *this, bounds(), /*smooth=*/false);
  *this = std::move(large);
}

void gtrl_bitmap::Crop(PixelRect area) {
  area = area.Intersection(bounds());
  // An area wholly outside the bitmap leaves it empty.
  gtrl_bitmap part(area.width, area.height, format_);
  part.Blit({0, 0}, *this, area);
  *this = std::move(part);
}

std::size_t gtrl_bitmap::BmpFileSize() const {
  return kBmpPixelsOffset + BmpRowSize(width_) * height_;
}

Bytes gtrl_bitmap::ToBmp() const {
  gtrl_bitmap bgr = *this;
  bgr.ConvertFormat(PixelFormat::kBgr);

  ByteWriter file;
  file.Append(AsBytes("BM")).U32(BmpFileSize()).U32(0).U32(kBmpPixelsOffset);
  file.U32(kBmpInfoSize).I32(width_).I32(height_).U16(/*planes*/ 1).U16(kBmpBitsPerPixel);
  file.U32(/*compression*/ 0).U32(BmpFileSize() - kBmpPixelsOffset);
  file.I32(kBmpPixelsPerMetre).I32(kBmpPixelsPerMetre).U32(0).U32(0);
  // BMP keeps the bottom row first when the height in its header is positive.
  for (int y = height_ - 1; y >= 0; --y) {
    file.Append(bgr.Row(y)).Zeros(BmpRowSize(width_) - bgr.Row(y).size());
  }
  return file.Take();
}
