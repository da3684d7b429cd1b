#pragma once

#include "screen/bitmap.h"

// An icon at the standard size, three cells square, for screens that draw for themselves.
class Glyph {
 public:
  explicit Glyph(Icon icon) : icon_(icon) {}

  // False for a number that has no picture; drawing it does nothing.
  bool exists() const { return IconCodePoint(icon_) != 0; }
  int Width() const;
  int Height() const { return Width(); }

  void Draw(gtrl_bitmap& bitmap, PixelPoint top_left, Ink ink = kStandardInk) const;
  void DrawCentred(gtrl_bitmap& bitmap, PixelPoint centre, Ink ink = kStandardInk) const;
  // For `amount` see Ink::Shade.
  void DrawShadow(gtrl_bitmap& bitmap, PixelPoint top_left, int amount) const;

 private:
  static constexpr Rgb kStandardInk = Rgb::Hex(0x1F2937);

  Icon icon_;
};

inline Glyph GetGlyph(int glyph_number) { return Glyph(IconOfGlyph(glyph_number)); }
inline void DrawGlyph(int glyph_number, gtrl_bitmap& bitmap, PixelPoint top_left) {
  GetGlyph(glyph_number).Draw(bitmap, top_left);
}
