/*
 * Turns a character or an icon into a coverage bitmap: Fontconfig names a font file, FreeType
 * opens it once, and Render draws one glyph from it. SizedFont::Of hands out one object for each
 * typeface and size, which fills its tables of advances and shapes as characters are first asked
 * for. The open faces are shared by all sizes, so Render sets the size before it loads a glyph.
 * IconShape keeps a map of its own and places its box in a square instead of a line of text.
 */
#include "screen/font_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>

#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <cmath>
#include <map>
#include <memory>

#include "core/code_page.h"
#include "core/program_end.h"

namespace {

constexpr int kMaxPixels = 1024;
constexpr int kOutlineUnitsPerPixel = 64;
constexpr const char* kIconFamily = "Material Icons";

const char* FamilyOf(Typeface typeface) {
  switch (typeface) {
    case Typeface::kBold: return "Inter:semibold";
    case Typeface::kMono: return "DejaVu Sans Mono";
    default: return "Inter:medium";
  }
}

// FcFontMatch gives the closest font it knows, which need not be of the family asked for. The file
// name belongs to the pattern, so it is copied into a string before the pattern is destroyed.
std::string FindFontFile(const char* family) {
  using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
  static const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config(
      FcInitLoadConfigAndFonts(), FcConfigDestroy);

  const Pattern wanted(FcNameParse(reinterpret_cast<const FcChar8*>(family)), FcPatternDestroy);
  FcConfigSubstitute(config.get(), wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result;
  const Pattern found(FcFontMatch(config.get(), wanted.get(), &result), FcPatternDestroy);
  FcChar8* file = nullptr;
  if (!found || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return "";
  return reinterpret_cast<const char*>(file);
}

// Owns the open font files.
class FontLibrary {
 public:
  FontLibrary() { FT_Init_FreeType(&library_); }
  ~FontLibrary() { FT_Done_FreeType(library_); }

  FT_Face Face(const char* family) {
    // A reference into the map: a new entry starts as null, and FT_New_Face writes the opened face
    // straight into it.
    FT_Face& face = faces_[family];
    if (!face && FT_New_Face(library_, FindFontFile(family).c_str(), 0, &face) != 0) {
      FatalError(std::string("Font not installed: ") + family);
    }
    return face;
  }

 private:
  FT_Library library_ = nullptr;
  std::map<std::string, FT_Face> faces_;
};

FT_Face FaceOf(const char* family) {
  static FontLibrary library;
  return library.Face(family);
}

// The box is from the pen on the baseline.
RenderedShape Render(FT_Face face, int pixels, char32_t code_point, FT_Int32 hinting, int shift) {
  const FT_UInt index = FT_Get_Char_Index(face, code_point);
  // Index 0 means that the face lacks the character; the result is then an empty shape, not the
  // font's missing-glyph box. Embedded bitmaps are refused because the shift below needs an
  // outline.
  if (index == 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0 ||
      FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | hinting) != 0) {
    return {};
  }
  FT_Outline_Translate(&face->glyph->outline, shift, 0);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};

  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // FreeType counts bitmap_top upwards from the baseline, while y grows downwards here, hence the
  // sign.
  RenderedShape shape = {{face->glyph->bitmap_left, -face->glyph->bitmap_top,
                          static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)}};
  for (int y = 0; y < shape.box.height; ++y) {
    // Rows may be padded to `pitch` bytes; only `width` of them are copied, so coverage has no
    // gaps.
    const std::uint8_t* row = bitmap.buffer + y * bitmap.pitch;
    shape.coverage.insert(shape.coverage.end(), row, row + bitmap.width);
  }
  return shape;
}

// Inter has no line-drawing characters; the fixed-width face has them all.
FT_Face FaceWith(Typeface typeface, char32_t code_point) {
  const FT_Face face = FaceOf(FamilyOf(typeface));
  return FT_Get_Char_Index(face, code_point) != 0 ? face : FaceOf(FamilyOf(Typeface::kMono));
}

char32_t ShownAs(char character) {
  const bool control = static_cast<std::uint8_t>(character) < ' ';
  return control ? U' ' : OwnCharacterToUnicode(character);
}

}  // namespace

SizedFont& SizedFont::Of(Font font) {
  static std::map<std::pair<Typeface, int>, SizedFont> fonts;
  // Clamped before it becomes the key, so sizes 0 and 1 share an entry. Map entries do not move,
  // so the reference stays valid as fonts are added.
  font.pixels = std::clamp(font.pixels, 1, kMaxPixels);
  return fonts.try_emplace({font.typeface, font.pixels}, font).first->second;
}

SizedFont::SizedFont(Font font) : font_(font) {
  const FT_Face face = FaceOf(FamilyOf(font.typeface));
  const double scale = double(font.pixels) / face->units_per_EM;
  baseline_ = std::lround(face->ascender * scale);
  // The descender is negative: at 20 pixels, with 1000 units to the em, 950 and -250 give a
  // baseline of 19 and a height of 24.
  height_ = std::lround((face->ascender - face->descender) * scale);
}

int SizedFont::Advance(char character) {
  std::optional<int>& advance = advances_[static_cast<std::uint8_t>(character)];
  if (!advance) {
    const FT_Face face = FaceWith(font_.typeface, ShownAs(character));
    FT_Fixed units = 0;
    FT_Get_Advance(face, FT_Get_Char_Index(face, ShownAs(character)), FT_LOAD_NO_SCALE, &units);
    const double pixels = double(units) * font_.pixels / face->units_per_EM;
    // An advance of 8.25 pixels becomes 33 steps, but 32 in the fixed-width face, whose columns
    // must fall on whole pixels.
    advance = font_.typeface == Typeface::kMono ? std::lround(pixels) * kStepsPerPixel
                                                : std::lround(pixels * kStepsPerPixel);
  }
  return *advance;
}

// `step` must be 0 to 3, as it indexes the table unchecked; step 3 shifts the outline by 48 of 64
// units. An empty shape is kept too, so a failed character is not tried again.
const RenderedShape& SizedFont::Shape(char character, int step) {
  std::optional<RenderedShape>& shape = shapes_[static_cast<std::uint8_t>(character)][step];
  if (!shape) {
    const char32_t code_point = ShownAs(character);
    shape = Render(FaceWith(font_.typeface, code_point), font_.pixels, code_point,
                   FT_LOAD_TARGET_LIGHT, step * kOutlineUnitsPerPixel / kStepsPerPixel);
    shape->box.y += baseline_;
  }
  return *shape;
}

const RenderedShape& IconShape(char32_t code_point, int size) {
  static std::map<std::pair<char32_t, int>, RenderedShape> shapes;
  size = std::clamp(size, 1, kMaxPixels);
  const auto [entry, is_new] = shapes.try_emplace({code_point, size});
  if (is_new) {
    entry->second = Render(FaceOf(kIconFamily), size, code_point, FT_LOAD_NO_HINTING, 0);
    entry->second.box.y += size;  // An icon stands on the baseline and fills its em.
  }
  return entry->second;
}
