#pragma once

// How a room's picture fills its box on the table map screens.

#include "screen/bitmap.h"

// Draws the picture scaled to the box, framed, and gives where it lies.
PixelRect PaintMapPicture(gtrl_bitmap& bitmap, PixelRect box, const gtrl_bitmap& picture);
// A box without a picture to show.
void PaintEmptyMap(gtrl_bitmap& bitmap, PixelRect box);
