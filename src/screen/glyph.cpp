/*
 * Draws an icon by handing it to the bitmap's DrawIcon, anchored at its top left or its centre.
 */
#include "screen/glyph.h"

#include "screen/display.h"

namespace {

constexpr int kGlyphCells = 3;

}  // namespace

// The shorter side of a cell decides: 16 x 12 cells give 36 pixels.
int Glyph::Width() const { return kGlyphCells * std::min(CellWidth(), CellHeight()); }

void Glyph::Draw(gtrl_bitmap& bitmap, PixelPoint top_left, Ink ink) const {
  bitmap.DrawIcon(top_left, Width(), ink, Align::kTopLeft, icon_);
}

void Glyph::DrawCentred(gtrl_bitmap& bitmap, PixelPoint centre, Ink ink) const {
  bitmap.DrawIcon(centre, Width(), ink, Align::kCentre, icon_);
}

void Glyph::DrawShadow(gtrl_bitmap& bitmap, PixelPoint top_left, int amount) const {
  Draw(bitmap, top_left, Ink::Shade(amount));
}
