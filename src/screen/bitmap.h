#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "screen/colour.h"
#include "screen/font.h"
#include "screen/geometry.h"
#include "screen/icon.h"

// The number is the bytes per pixel.
enum class PixelFormat {
  kIndexed = 1,  // Palette indexes. On a printer bitmap 0 is ink and 255 is paper.
  kRgb565 = 2,
  kBgr = 3,
  kBgrx = 4,  // The screen's; the spare byte is 0.
};

// Which point of a text or an icon lies at the place given. The numbers are stored and sent.
enum class Align {
  kTopLeft = 0,
  kTop = 1,
  kTopRight = 2,
  kLeft = 4,
  kCentre = 5,
  kRight = 6,
  kBottomLeft = 8,
  kBottom = 9,
  kBottomRight = 10,
};

// The point of `area` that `align` names.
PixelPoint AnchorOf(PixelRect area, Align align);

enum class BlitMode {
  kCopy = 0,
  kColourKey = 4,  // Leaves out the pixels that have the colour of the source's top left one.
};

// A drawing surface. Every operation is cut to the clip rectangle, so shapes may lie outside.
// Curves and text are anti-aliased, except on an indexed bitmap, where a pixel is inked or not.
class gtrl_bitmap {
 public:
  static constexpr int kMaxSide = 16384;
  using Pattern = std::array<std::uint8_t, 8>;  // Eight rows; the high bit is the left pixel.

  gtrl_bitmap() = default;
  gtrl_bitmap(int width, int height, PixelFormat format = PixelFormat::kBgrx);

  // All pixels become colour 0. A side outside 1..kMaxSide leaves the bitmap empty.
  void Reset(int width, int height, PixelFormat format = PixelFormat::kBgrx);
  // False, and nothing changes, unless `pixels` has exactly the size of such a bitmap.
  bool Reset(int width, int height, PixelFormat format, ByteSpan pixels);
  void ConvertFormat(PixelFormat format);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return pixels_.empty(); }
  PixelRect bounds() const { return {0, 0, width_, height_}; }
  PixelFormat format() const { return format_; }
  int bytes_per_pixel() const { return static_cast<int>(format_); }
  // Rows from the top, without padding.
  ByteSpan pixels() const { return pixels_; }
  ByteSpan Row(int y) const;

  // Narrows the clip until the matching PopClip. Prefer a ClipScope.
  void PushClip(PixelRect area);
  void PopClip();
  PixelRect clip() const { return clips_.empty() ? bounds() : clips_.back(); }
  int clip_depth() const { return static_cast<int>(clips_.size()); }

  // Outside the bitmap a pixel reads as black.
  Rgb GetPixelRGB(PixelPoint point) const;
  Colour GetPixelIndex(PixelPoint point) const;
  void SetPixel(PixelPoint point, Ink ink) { FillRect({point.x, point.y, 1, 1}, ink); }
  void SetPixelRGB(PixelPoint point, Rgb rgb) { SetPixel(point, rgb); }

  void Clear(Ink ink) { FillRect(bounds(), ink); }
  void FillRect(PixelRect area, Ink ink);
  // Outlines lie inside their area.
  void FrameRect(PixelRect area, Ink ink, int thickness = 1);
  // Both ends are drawn.
  void HLine(int left, int right, int y, Ink ink);
  void VLine(int x, int top, int bottom, Ink ink);
  void FillPattern(PixelRect area, const Pattern& pattern, Ink foreground, Ink background);
  void FocusFrame(PixelRect area);
  // Light edges above and to the left and dark ones opposite; the other way round when sunken.
  void Bevel(PixelRect area, bool sunken, int edge_width);
  void DrawFrame3D(PixelRect area, bool sunken) { Bevel(area, sunken, 1); }

  void FillRoundRect(PixelRect area, int radius, Ink ink);
  void FrameRoundRect(PixelRect area, int radius, Ink ink, int thickness = 1);
  void FillEllipse(PixelPoint centre, int x_radius, int y_radius, Ink ink);
  void DrawEllipse(PixelPoint centre, int x_radius, int y_radius, Ink ink);
  void FillTriangle(PixelPoint a, PixelPoint b, PixelPoint c, Ink ink);
  void DrawLine(PixelPoint from, PixelPoint to, Ink ink, int thickness = 1);

  // For `amount` see Ink::Shade.
  void ShadeRect(PixelRect area, int amount) { FillRect(area, Ink::Shade(amount)); }
  void ShadeFrame(PixelRect area, int amount) { FrameRect(area, Ink::Shade(amount)); }
  void ShadeEllipse(PixelPoint centre, int x_radius, int y_radius, int amount) {
    FillEllipse(centre, x_radius, y_radius, Ink::Shade(amount));
  }

  // One line, TextWidth by TextHeight, in the program's own code page.
  void DrawText(PixelPoint anchor, Font font, Ink ink, Align align, std::string_view text);
  void DrawTextColour(PixelPoint anchor, Font font, Align align, Colour colour,
                      std::string_view text) {
    DrawText(anchor, font, colour, align, text);
  }
  void DrawTextShaded(PixelPoint anchor, Font font, Align align, std::string_view text,
                      int amount) {
    DrawText(anchor, font, Ink::Shade(amount), align, text);
  }
  void DrawTextShadow(PixelPoint anchor, Font font, Align align, std::string_view text, Ink ink);
  // A square of `size` pixels. An icon without a picture draws nothing.
  void DrawIcon(PixelPoint anchor, int size, Ink ink, Align align, Icon icon);
  // Inks each pixel of `area` by its byte of `coverage`: rows of area.width, 255 for full.
  void FillMask(PixelRect area, ByteSpan coverage, Ink ink);

  // `source` may be this bitmap, and of any format.
  void Blit(PixelPoint to, const gtrl_bitmap& source, PixelRect from,
            BlitMode mode = BlitMode::kCopy);
  void BlitStretch(PixelRect to, const gtrl_bitmap& source, PixelRect from, bool smooth = true);
  // The whole source, smoothly.
  void BlitScaled(PixelPoint to, const gtrl_bitmap& source, double x_scale, double y_scale);

  // These change the bitmap's size.
  void ShrinkAverage(int factor);
  // Makes no new colours, so a colour key survives.
  void ShrinkMedian(int factor);
  void Enlarge(int factor);
  void Crop(PixelRect area);

  // A 24-bit bottom-up BMP file.
  std::size_t BmpFileSize() const;
  Bytes ToBmp() const;

 private:
  std::size_t Offset(int x, int y) const {
    return (static_cast<std::size_t>(y) * width_ + x) * bytes_per_pixel();
  }
  // The point must be inside the bitmap.
  Rgb Load(PixelPoint point) const;
  void Store(PixelPoint point, Rgb rgb);
  void Blend(PixelPoint point, const Ink& ink, int coverage);
  void CopyPixel(PixelPoint to, const gtrl_bitmap& source, PixelPoint from);
  // Inks each pixel of `area` by `coverage(x, y)`, 0 to 1, taken at the pixel's centre.
  template <typename Coverage>
  void FillShape(PixelRect area, const Ink& ink, const Coverage& coverage);
  void FillCorners(PixelRect area, int radius, int thickness, const Ink& ink);

  int width_ = 0;
  int height_ = 0;
  PixelFormat format_ = PixelFormat::kBgrx;
  Bytes pixels_;
  std::vector<PixelRect> clips_;
};

// Narrows a bitmap's clip for as long as it lives.
class ClipScope {
 public:
  ClipScope(gtrl_bitmap& bitmap, PixelRect area) : bitmap_(bitmap) { bitmap_.PushClip(area); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;
  ~ClipScope() { bitmap_.PopClip(); }

 private:
  gtrl_bitmap& bitmap_;
};
