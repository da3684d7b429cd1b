/*
 * Leaves the drawing of a scrolling area to the function its owner passed in; with none given,
 * DrawContent paints nothing.
 */
#include "screen/widgets/scroll_window.h"

ScrollWindow::ScrollWindow(ParentWindow parent, CellRect place, int content_height, Painter painter,
                           CommandCode code)
    : ScrollView(parent, place, {}, code),
      content_height_(content_height),
      painter_(std::move(painter)) {}

void ScrollWindow::DrawContent(gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) const {
  if (painter_) painter_(bitmap, viewport, origin);
}
