#include "screen/widgets/relevo.h"

#include "screen/theme.h"

Relevo::Relevo(ParentWindow parent, CellRect place, Colour fill)
    : Grob(parent, place), fill_(fill) {}

void Relevo::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  CurrentTheme().PaintPanel(bitmap, area, fill_);
}
