#include "screen/widgets/scroll_view.h"

#include <algorithm>
#include <cstdlib>

#include "screen/display.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace {

// A finger that moves less than this is still tapping.
int DragThreshold() { return std::max(3, CurrentTheme().Unit() / 2); }
constexpr int kGutterCells = 3;

}  // namespace

int ScrollView::scroll_offset() const { return std::clamp(offset_, 0, MaxOffset()); }

void ScrollView::SetScrollOffset(int pixels) {
  const int offset = std::clamp(pixels, 0, MaxOffset());
  if (offset == offset_) return;
  offset_ = offset;
  Invalidate();
}

PixelRect ScrollView::Well() const {
  const PixelRect all = area();
  if (caption().empty()) return all;
  const PixelRect strip = CurrentTheme().CaptionStrip(all);
  return {all.x, strip.bottom(), all.width, all.bottom() - strip.bottom()};
}

PixelRect ScrollView::Gutter() const {
  const PixelRect well = Well();
  const int width = std::min(well.width / 3, kGutterCells * CellWidth());
  return {well.right() - width, well.y, width, well.height};
}

PixelRect ScrollView::Viewport() const {
  const PixelRect well = Well();
  const int inset = std::max(1, CurrentTheme().Gap());
  PixelRect inside = well.Inset(inset, inset);
  if (ShowsScrollBar() && ContentHeight() > inside.height) inside.width = Gutter().x - inside.x;
  return inside;
}

int ScrollView::PageHeight() const {
  const int line = std::max(1, LineHeight());
  return std::max(line, Viewport().height / line * line);
}

int ScrollView::MaxOffset() const {
  if (!window()) return std::max(0, ContentHeight());
  return std::max(0, ContentHeight() - Viewport().height);
}

int ScrollView::LineHeight() const { return std::max(1, CellHeight() * 2); }

bool ScrollView::TextFits() const {
  // A heading of columns is fitted column by column, as data is.
  if (!window() || caption().empty() || caption().find('\t') != std::string::npos) return true;
  const Theme& theme = CurrentTheme();
  return theme
      .FitCaption(CaptionAsRead(caption()), theme.CaptionStrip(area()).Inset(theme.Gap(), 0))
      .fits;
}

void ScrollView::DrawHeading(gtrl_bitmap& bitmap, PixelRect heading) const {
  CurrentTheme().PaintCaption(bitmap, heading, CaptionAsRead(caption()), enabled());
}

void ScrollView::Draw(gtrl_bitmap& bitmap, PixelRect area) const {
  const Theme& theme = CurrentTheme();
  if (!caption().empty()) DrawHeading(bitmap, theme.CaptionStrip(area).Inset(theme.Gap(), 0));
  theme.PaintWell(bitmap, Well(), WellColour(), {.enabled = enabled(), .focused = focused()});
  const PixelRect viewport = Viewport();
  {
    const ClipScope clip(bitmap, viewport);
    DrawContent(bitmap, viewport, {viewport.x, viewport.y - scroll_offset()});
  }
  if (!ShowsScrollBar() || ContentHeight() <= viewport.height) return;

  const PixelRect gutter = Gutter();
  const int arrow = std::min(gutter.width, gutter.height / 3);
  const PixelRect up = {gutter.x, gutter.y, gutter.width, arrow};
  const PixelRect down = {gutter.x, gutter.bottom() - arrow, gutter.width, arrow};
  const Rgb ink = offset_ > 0 ? theme.Text() : theme.Divider();
  bitmap.DrawIcon(up.centre(), arrow * 3 / 4, ink, Align::kCentre, Icon::kChevronUp);
  bitmap.DrawIcon(down.centre(), arrow * 3 / 4,
                  scroll_offset() < MaxOffset() ? theme.Text() : theme.Divider(), Align::kCentre,
                  Icon::kChevronDown);
  const PixelRect track = {gutter.x, up.bottom(), gutter.width, down.y - up.bottom()};
  const int content = std::max(1, ContentHeight());
  const int thumb_height = std::max(track.width, track.height * viewport.height / content);
  const int room = std::max(0, track.height - thumb_height);
  const int thumb_y = track.y + (MaxOffset() == 0 ? 0 : room * scroll_offset() / MaxOffset());
  theme.PaintScrollBar(bitmap, track, {track.x, thumb_y, track.width, thumb_height},
                       gesture_ == Gesture::kThumb);
}

void ScrollView::FollowThumb(int y) {
  const PixelRect gutter = Gutter();
  const int arrow = std::min(gutter.width, gutter.height / 3);
  const int track = std::max(1, gutter.height - 2 * arrow);
  SetScrollOffset(touch_offset_ +
                  static_cast<int>(std::int64_t{y - touch_y_} * ContentHeight() / track));
}

void ScrollView::PointerDown(PixelPoint point) {
  touch_y_ = point.y;
  touch_offset_ = scroll_offset();
  gesture_ = Gesture::kTap;
  if (!ShowsScrollBar() || ContentHeight() <= Viewport().height || !Gutter().Contains(point)) {
    return;
  }
  const PixelRect gutter = Gutter();
  const int arrow = std::min(gutter.width, gutter.height / 3);
  gesture_ = Gesture::kThumb;
  if (point.y < gutter.y + arrow) {
    SetScrollOffset(scroll_offset() - LineHeight());
    gesture_ = Gesture::kNone;
  } else if (point.y >= gutter.bottom() - arrow) {
    SetScrollOffset(scroll_offset() + LineHeight());
    gesture_ = Gesture::kNone;
  }
}

void ScrollView::PointerMove(PixelPoint point) {
  switch (gesture_) {
    case Gesture::kTap:
      if (std::abs(point.y - touch_y_) < DragThreshold()) return;
      gesture_ = Gesture::kDrag;
      [[fallthrough]];
    case Gesture::kDrag: SetScrollOffset(touch_offset_ - (point.y - touch_y_)); break;
    case Gesture::kThumb: FollowThumb(point.y); break;
    case Gesture::kNone: break;
  }
}

std::optional<CommandCode> ScrollView::PointerUp(PixelPoint point) {
  const Gesture gesture = std::exchange(gesture_, Gesture::kNone);
  Invalidate();
  if (gesture != Gesture::kTap || !Viewport().Contains(point)) return std::nullopt;
  return Tap(point.y - Viewport().y + scroll_offset());
}

std::optional<CommandCode> ScrollView::Tap(int) { return Press(); }

bool ScrollView::WantsKey(KeyEvent key) const {
  switch (key.code) {
    case key::kUp:
    case key::kDown:
    case key::kPageUp:
    case key::kPageDown:
    case key::kHome:
    case key::kEnd: return true;
    default: return false;
  }
}

std::optional<CommandCode> ScrollView::HandleKey(KeyEvent key) {
  switch (key.code) {
    case key::kUp: SetScrollOffset(scroll_offset() - LineHeight()); break;
    case key::kDown: SetScrollOffset(scroll_offset() + LineHeight()); break;
    case key::kPageUp: SetScrollOffset(scroll_offset() - PageHeight()); break;
    case key::kPageDown: SetScrollOffset(scroll_offset() + PageHeight()); break;
    case key::kHome: SetScrollOffset(0); break;
    case key::kEnd: SetScrollOffset(MaxOffset()); break;
    default: break;
  }
  return std::nullopt;
}
