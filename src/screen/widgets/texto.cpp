/*
 * Draws a label whose caption is translated each time it is fitted, so the text that is measured
 * is the text that is painted. PlaceOf works out its cells once, at construction; SetWrap replaces
 * them with a given box.
 */
#include "screen/widgets/texto.h"

#include <cmath>

#include "core/translation.h"
#include "screen/display.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace {

CellRect PlaceOf(ParentWindow parent, CellPoint corner, std::string_view text,
                 const TextoOptions& options) {
  const Font font(options.font);
  // Rounds up to whole cells, so that no line is cut: a font 20 pixels high on cells of 8 takes
  // (20 + 7) / 8 = 3 rows.
  const int rows = std::max(1, (TextHeight(font) + CellHeight() - 1) / CellHeight());
  int width = options.width;
  // Without a given width, a label at column 1 of a window 45 wide gets 44. With no window, or a
  // corner at or past its right edge, the text's own width decides.
  if (width <= 0 && parent.window) width = parent.window->width() - corner.x;
  if (width <= 0) width = (TextWidth(font, TranslateText(text)) + CellWidth() - 1) / CellWidth();
  return {corner.x, corner.y, std::max(1, width), rows};
}

}  // namespace

Texto::Texto(ParentWindow parent, CellPoint corner, std::string_view text, TextoOptions options)
    : Grob(parent, PlaceOf(parent, corner, text, options), text), options_(options) {}

void Texto::SetWrap(int width, int height, Justify justify, bool middle) {
  options_.justify = justify;
  middle_ = middle;
  SetGeometry({place().x, place().y, width, height});
  Invalidate();
}

FittedText Texto::Fitted() const {
  const PixelRect box = area();
  return FitText(TranslateText(caption()), Font(options_.font), box.width, box.height);
}

void Texto::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  const Theme& theme = CurrentTheme();
  // kDefault fills nothing, so what was painted underneath shows through.
  if (options_.background != colour::kDefault) {
    bitmap.FillRect(area, Theme::Shown(options_.background));
  }
  const Rgb ink =
      options_.colour == colour::kDefault ? theme.Text() : Theme::Shown(options_.colour);
  theme.PaintText(bitmap, area, Fitted(), options_.justify, middle_, ink);
}

bool Texto::TextFits() const { return !window() || Fitted().fits; }
