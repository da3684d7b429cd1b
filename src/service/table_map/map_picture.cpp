/*
 * Stretches a room's picture over the whole box without keeping its proportions, so the rectangle
 * given back is the box itself.
 */
#include "service/table_map/map_picture.h"

#include "screen/theme.h"

PixelRect PaintMapPicture(gtrl_bitmap& bitmap, PixelRect box, const gtrl_bitmap& picture) {
  bitmap.BlitStretch(box, picture, picture.bounds());
  bitmap.FrameRect(box, CurrentTheme().Divider());
  return box;
}

void PaintEmptyMap(gtrl_bitmap& bitmap, PixelRect box) {
  CurrentTheme().PaintWell(bitmap, box, colour::kDefault, {});
}
