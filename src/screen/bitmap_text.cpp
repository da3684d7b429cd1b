// Text and icons.

#include "screen/bitmap.h"
#include "screen/font_cache.h"

namespace {

// Text and icons are both drawn as coverage masks through FillMask, which does the clipping and
// inking. Placed turns an anchor and an alignment into a rectangle, and the shapes from the font
// code are moved to its corner. The shadowed form is two passes of DrawText.
constexpr int kSteps = SizedFont::kStepsPerPixel;
constexpr int kTextShadow = -140;
constexpr int kEmsPerShadowPixel = 16;

PixelRect Placed(PixelPoint anchor, int width, int height, Align align) {
  // With kBottomRight, a 20 by 10 box anchored at (50, 50) starts at (30, 40).
  const PixelPoint offset = AnchorOf({0, 0, width, height}, align);
  return {anchor.x - offset.x, anchor.y - offset.y, width, height};
}

}  // namespace

void gtrl_bitmap::DrawText(PixelPoint anchor, Font font, Ink ink, Align align,
                           std::string_view text) {
  SizedFont& sized = SizedFont::Of(font);
  const PixelRect line = Placed(anchor, TextWidth(font, text), sized.height(), align);
  // Accents and italic strokes may reach a little outside the line.
  if (line.Inset(-line.height, -line.height).Intersection(clip()).empty()) return;

  // Counts steps of 1 / kSteps pixel, so fractions of an advance add up along the line instead of
  // being rounded at each character.
  int pen = 0;
  for (const char character : text) {
    // The part of the pen below a whole pixel picks the shape, and the whole pixels move it.
    const RenderedShape& shape = sized.Shape(character, pen % kSteps);
    FillMask(shape.box.Moved(line.x + pen / kSteps, line.y), shape.coverage, ink);
    pen += sized.Advance(character);
  }
}

void gtrl_bitmap::DrawTextShadow(PixelPoint anchor, Font font, Align align, std::string_view text,
                                 Ink ink) {
  // A font of 40 pixels gets an offset of 2; small fonts get at least 1.
  const int offset = std::max(1, font.pixels / kEmsPerShadowPixel);
  // The shadow goes first so that the text lies over it.
  DrawTextShaded({anchor.x + offset, anchor.y + offset}, font, align, text, kTextShadow);
  DrawText(anchor, font, ink, align, text);
}

void gtrl_bitmap::DrawIcon(PixelPoint anchor, int size, Ink ink, Align align, Icon icon) {
  const char32_t code_point = IconCodePoint(icon);
  if (code_point == 0 || size <= 0) return;
  const PixelRect square = Placed(anchor, size, size, align);
  const RenderedShape& shape = IconShape(code_point, size);
  FillMask(shape.box.Moved(square.x, square.y), shape.coverage, ink);
}
