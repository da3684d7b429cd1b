// The methods of bitmaps. Coordinates are pixels; a rectangle's bottom right pixel is its own.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/encoding.h"
#include "interfaces/object_server/method_codes.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"
#include "screen/bitmap.h"
#include "screen/display.h"

namespace {

// A client's bitmap may be no larger, so that no application can take the terminal's memory.
constexpr int kLargestSide = 4096;
// Shapes far outside any bitmap are cut to it; beyond this their arithmetic would overflow.
constexpr int kFarthestCoordinate = 4 * kLargestSide;
constexpr int kLargestScale = 64;
// Clips pushed and not popped; far more than any drawing nests.
constexpr int kDeepestClip = 256;

int Near(int value) { return std::clamp(value, -kFarthestCoordinate, kFarthestCoordinate); }

bool Allowed(int width, int height) {
  return width >= 0 && height >= 0 && width <= kLargestSide && height <= kLargestSide;
}

PixelRect Area(const MethodParameters& p, int first = 0) {
  const int left = Near(p.ints[first]);
  const int top = Near(p.ints[first + 1]);
  const int right = Near(p.ints[first + 2]);
  const int bottom = Near(p.ints[first + 3]);
  return {std::min(left, right), std::min(top, bottom), std::abs(right - left) + 1,
          std::abs(bottom - top) + 1};
}

Font FontOfSize(int size) {
  return Font(static_cast<FontSize>(std::clamp(size, 0, static_cast<int>(FontSize::kFixed))));
}

// Bits 0 and 1 the column (left, centre, right), bits 2 and 3 the row (top, middle, bottom).
Align AlignOfBits(int bits) {
  const int column = (bits & 3) == 3 ? 0 : bits & 3;
  const int row = (bits & 12) == 12 ? 0 : bits & 12;
  return static_cast<Align>(column | row);
}

}  // namespace

int PercentToShade(int percent) {
  // Worked out wide: a client may send any percentage, and the product must not overflow.
  const std::int64_t wide = percent;
  const std::int64_t amount = wide > 0 ? wide * 255 / 100 : wide * 127 / 100;
  return static_cast<int>(std::clamp<std::int64_t>(amount, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

MethodAnswer InvokeBitmapMethod(MethodCall& call) {
  gtrl_bitmap& bitmap = *call.resource->bitmap;
  MethodParameters& p = call.parameters;
  const auto point = [&](int first) {
    return PixelPoint{Near(p.ints[first]), Near(p.ints[first + 1])};
  };
  const auto source = [&]() -> const gtrl_bitmap* { return BitmapParameter(call, 0); };
  switch (call.method.code) {
    case kBitmapInit:
    case kBitmapSetSize:
      if (Allowed(p.ints[0], p.ints[1]) && !PixelsFit(*call.resource, p.ints[0], p.ints[1])) {
        return MethodAnswer::Fail(kNotEnoughMemory);
      }
      if (call.method.code == kBitmapInit) HoldScreenUpdates();
      if (!Allowed(p.ints[0], p.ints[1])) return {};
      bitmap.Reset(p.ints[0], p.ints[1], FrameBitmap().format());
      return {};
    case kBitmapPlot: bitmap.SetPixel(point(0), p.ints[2]); return {};
    case kBitmapPixel: return {.integer = bitmap.GetPixelIndex(point(0))};
    case kBitmapClear: bitmap.Clear(p.ints[0]); return {};
    case kBitmapFillRect: bitmap.FillRect(Area(p), p.ints[4]); return {};
    case kBitmapFillRectLight: bitmap.ShadeRect(Area(p), PercentToShade(p.ints[4])); return {};
    case kBitmapFillRoundRect:
      bitmap.FillRoundRect(Area(p), std::clamp(p.ints[4], 0, kLargestSide), p.ints[5]);
      return {};
    case kBitmapLineH:
      bitmap.HLine(Near(p.ints[0]), Near(p.ints[1]), Near(p.ints[2]), p.ints[3]);
      return {};
    case kBitmapLineV:
      bitmap.VLine(Near(p.ints[0]), Near(p.ints[1]), Near(p.ints[2]), p.ints[3]);
      return {};
    case kBitmapRect: bitmap.FrameRect(Area(p), p.ints[4]); return {};
    case kBitmapRectLight: bitmap.ShadeFrame(Area(p), PercentToShade(p.ints[4])); return {};
    case kBitmapFocusRect: bitmap.FocusFrame(Area(p)); return {};
    // The fourth value is the colour or the percentage and the fifth the alignment, whatever the
    // published names say: applications pass them by position.
    case kBitmapOutText:
      bitmap.DrawText(point(0), FontOfSize(p.ints[2]), p.ints[3], AlignOfBits(p.ints[4]),
                      p.texts[0]);
      return {};
    case kBitmapOutTextLight:
      bitmap.DrawTextShaded(point(0), FontOfSize(p.ints[2]), AlignOfBits(p.ints[4]), p.texts[0],
                            PercentToShade(p.ints[3]));
      return {};
    case kBitmapOutTextShadow:
      bitmap.DrawTextShadow(point(0), FontOfSize(p.ints[2]), AlignOfBits(p.ints[4]), p.texts[0],
                            p.ints[3]);
      return {};
    case kBitmapPatternRect: {
      const std::optional<Bytes> rows = ParseHexText(p.texts[0]);
      if (!rows || rows->size() != 8) return {};
      gtrl_bitmap::Pattern pattern;
      std::ranges::copy(*rows, pattern.begin());
      bitmap.FillPattern(Area(p), pattern, p.ints[4], p.ints[5]);
      return {};
    }
    case kBitmapBlit: {
      const gtrl_bitmap* from = source();
      if (from == nullptr) return MethodAnswer::Fail(kInvalidResource);
      const PixelRect area{Near(p.ints[2]), Near(p.ints[3]), std::clamp(p.ints[4], 0, kLargestSide),
                           std::clamp(p.ints[5], 0, kLargestSide)};
      bitmap.Blit(point(0), *from, area,
                  p.ints[6] == static_cast<int>(BlitMode::kColourKey) ? BlitMode::kColourKey
                                                                      : BlitMode::kCopy);
      return {};
    }
    case kBitmapStretchBlit: {
      const gtrl_bitmap* from = source();
      if (from == nullptr) return MethodAnswer::Fail(kInvalidResource);
      const PixelRect to{Near(p.ints[0]), Near(p.ints[1]), std::clamp(p.ints[2], 0, kLargestSide),
                         std::clamp(p.ints[3], 0, kLargestSide)};
      const PixelRect area{Near(p.ints[4]), Near(p.ints[5]), std::clamp(p.ints[6], 0, kLargestSide),
                           std::clamp(p.ints[7], 0, kLargestSide)};
      bitmap.BlitStretch(to, *from, area, p.ints[8] != 0);
      return {};
    }
    case kBitmapBlitScaleDown: {
      const gtrl_bitmap* from = source();
      if (from == nullptr) return MethodAnswer::Fail(kInvalidResource);
      const auto scale = [](int multiplier, int divisor) {
        if (divisor <= 0 || multiplier <= 0) return 0.0;
        return std::min(static_cast<double>(multiplier) / divisor, double{kLargestScale});
      };
      const double x_scale = scale(p.ints[2], p.ints[3]);
      const double y_scale = scale(p.ints[4], p.ints[5]);
      if (x_scale > 0 && y_scale > 0) bitmap.BlitScaled(point(0), *from, x_scale, y_scale);
      return {};
    }
    case kBitmapEllipse:
    case kBitmapFillEllipse:
    case kBitmapFillEllipseLight: {
      const int x_radius = std::clamp(p.ints[2], 0, kFarthestCoordinate);
      const int y_radius = std::clamp(p.ints[3], 0, kFarthestCoordinate);
      if (call.method.code == kBitmapEllipse) {
        bitmap.DrawEllipse(point(0), x_radius, y_radius, p.ints[4]);
      } else if (call.method.code == kBitmapFillEllipse) {
        bitmap.FillEllipse(point(0), x_radius, y_radius, p.ints[4]);
      } else {
        bitmap.ShadeEllipse(point(0), x_radius, y_radius, PercentToShade(p.ints[4]));
      }
      return {};
    }
    case kBitmapFillTriangle:
      // The third corner is the first one's column on the second one's row.
      bitmap.FillTriangle(point(0), point(2), {Near(p.ints[0]), Near(p.ints[3])}, p.ints[4]);
      return {};
    // The sixth value is the edge's width.
    case kBitmapBevel:
      bitmap.Bevel(Area(p), p.ints[4] != 0, std::clamp(p.ints[5], 0, kLargestSide));
      return {};
    case kBitmapScaleDown:
    case kBitmapScaleDownMask:
      if (p.ints[0] > 1 && p.ints[0] <= kLargestScale) {
        call.method.code == kBitmapScaleDown ? bitmap.ShrinkAverage(p.ints[0])
                                             : bitmap.ShrinkMedian(p.ints[0]);
      }
      return {};
    case kBitmapScaleUp:
      if (p.ints[0] > 1 && p.ints[0] <= kLargestScale &&
          Allowed(bitmap.width() * p.ints[0], bitmap.height() * p.ints[0])) {
        if (!PixelsFit(*call.resource, std::int64_t{bitmap.width()} * p.ints[0],
                       std::int64_t{bitmap.height()} * p.ints[0])) {
          return MethodAnswer::Fail(kNotEnoughMemory);
        }
        bitmap.Enlarge(p.ints[0]);
      }
      return {};
    case kBitmapCrop: bitmap.Crop(Area(p)); return {};
    case kBitmapClipPush:
      if (bitmap.clip_depth() >= kDeepestClip) return MethodAnswer::Fail(kNotEnoughMemory);
      bitmap.PushClip(Area(p));
      return {};
    case kBitmapClipPop: bitmap.PopClip(); return {};
    case kBitmapLoadFromData: {
      // A block of another size changes nothing, and the call still succeeds.
      const PixelFormat previous = bitmap.format();
      if (bitmap.Reset(bitmap.width(), bitmap.height(), PixelFormat::kBgr, p.blobs[0])) {
        bitmap.ConvertFormat(previous);
      }
      return {};
    }
    default: return MethodAnswer::Fail("Object doesn't support method");
  }
}
