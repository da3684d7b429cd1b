// The video window itself: the video over the whole screen and, for the graphical customer
// display, the content box that slides in from the right over it, recognised by its handle when
// it is slid out.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/scheduler.h"
#include "screen/display.h"
#include "screen/font.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/screen_saver.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/widgets/paint_box.h"
#include "screen/window.h"
#include "service/customer_display.h"
#include "service/video_window.h"

namespace {

constexpr int kSlidePeriodMs = 40;
constexpr int kWaitMs = 100;
constexpr int kPanelShade = -96;
constexpr int kPointerSlack = 10;
constexpr int kTextMargin = 8;
constexpr Colour kTextColour = 255;

// The two pictures of the box, drawn here: the handle by which the slid-out box is found (glyph
// 22) and the rounded corner of the panel (glyph 255), both in proportion to the cells.
int HandleLength() { return 3 * ScreenCellHeight(); }
int HandleThickness() { return ScreenCellWidth(); }
int CornerSize() { return 2 * ScreenCellWidth(); }
// The strip at the box's left that stays out when it is slid away.
int HandleStrip() { return HandleThickness() * 3 / 2; }

struct VideoWindowState {
  Window* window = nullptr;
  PaintBox* box = nullptr;
  int offset = 0;
};
VideoWindowState state;

int SlidOutOffset(const PaintBox& box) {
  return ScreenCellWidth() * box.place().width - HandleStrip();
}

void DrawContentBox(gtrl_bitmap& bitmap, PixelRect area) {
  if (state.box == nullptr) return;
  const PixelRect box = state.box->area();
  const int s = state.offset;
  PixelRect panel{box.x + s, box.y, box.width, box.height};
  bitmap.PushClip(area.Intersection(box).Intersection(panel));
  // Rounded at the left only: the right corners lie beyond the screen's edge.
  const int corner = CornerSize();
  bitmap.FillRoundRect({panel.x, panel.y, panel.width + corner, panel.height}, corner,
                       Ink::Shade(kPanelShade));

  const Font font(FontSize::kThreeRows);
  const int line_height = std::max(TextHeight(font) * 11 / 10, 1);
  const int g = HandleStrip();
  const PixelRect inner{panel.x + g + kTextMargin, panel.y + kTextMargin,
                        panel.width - g - 2 * kTextMargin, panel.height - 2 * kTextMargin};
  const int room = std::max(inner.height / line_height, 0);
  const ContentRows rows = DisplayContentRows(CustomerDisplay().received, room);
  int y = inner.y;
  if (rows.ellipsis) {
    bitmap.DrawText({inner.x + inner.width / 2, y}, font, kTextColour, Align::kTop, "...");
    y += line_height;
  }
  const int blank = TextWidth(font, " ");
  for (const auto& [left, right] : rows.lines) {
    // The left text stops a blank before the right one.
    const int right_width = right.empty() ? 0 : TextWidth(font, right) + blank;
    bitmap.PushClip(bitmap.clip().Intersection(
        {inner.x, y, std::max(inner.width - right_width, 0), line_height}));
    bitmap.DrawText({inner.x, y}, font, kTextColour, Align::kTopLeft, left);
    bitmap.PopClip();
    if (!right.empty()) {
      bitmap.DrawText({inner.right(), y}, font, kTextColour, Align::kTopRight, right);
    }
    y += line_height;
  }

  // The handle, upright, in the strip that stays out.
  const int length = HandleLength();
  const int thickness = HandleThickness() / 2;
  const int centre_x = panel.x + g / 4;
  const int centre_y = panel.bottom() - length / 2 - 2 * corner / 3;
  bitmap.FillRoundRect({centre_x - thickness / 2, centre_y - length / 2, thickness, length},
                       thickness / 2, Ink(Rgb{255, 255, 255}, 80));
  bitmap.PopClip();
}

bool SlideStep() {
  if (state.box == nullptr) return false;
  const int step = ScreenCellWidth();
  const int before = state.offset;
  if (CustomerDisplayContentVisible()) {
    state.offset = std::max(state.offset - step, 0);
  } else {
    state.offset = std::min(state.offset + step, SlidOutOffset(*state.box));
  }
  if (state.offset == before) return false;
  state.box->Invalidate();
  return true;
}

// The box, the video and the window follow the screen's size.
void Place(Window& window, WVideo& video, PaintBox* box) {
  const int columns = GridColumns();
  const int rows = GridRows();
  window.Resize(columns, rows);
  window.Move({-1, -3}, false);
  video.SetGeometry({0, 0, columns, rows});
  if (box != nullptr) box->SetGeometry(DisplayContentBoxCells(columns, rows));
}

}  // namespace

void InitVideoWindowState() { state = VideoWindowState(); }
void FreeVideoWindowState() { state = VideoWindowState(); }

int DisplayContentBoxOffset() { return state.offset; }

void InvalidateDisplayContentBox() {
  if (state.box != nullptr) state.box->Invalidate();
}

void RunVideoWindow(bool with_content_box) {
  if (state.window != nullptr) return;
  const int columns = GridColumns();
  const int rows = GridRows();
  Window window({-1, -3, columns, rows}, "Video Screensaver");
  WVideo& video = window.Add<WVideo>(CellRect{0, 0, columns, rows});
  std::optional<PaintBox> box;
  if (with_content_box) {
    box.emplace(window, DisplayContentBoxCells(columns, rows),
                PaintBoxHandlers{.draw = DrawContentBox});
  }
  VideoPlaylist playlist;
  state.window = &window;
  state.box = box ? &*box : nullptr;
  state.offset = box ? SlidOutOffset(*box) : 0;
  SchedulerTask slide("Video Screen Saver Process", SlideStep, {}, kSlidePeriodMs);
  StopBufferedDialogs();
  window.show();
  SetVideoWindowShown(true);
  std::optional<PixelPoint> first_point;

  for (;;) {
    const UserEvent event = WaitUserEvent(kAnyInput, kWaitMs);
    if (event.kind == InputKind::kKey) {
      // The key that closes the window goes no further.
      static_cast<void>(GetKey());
      break;
    }
    if (event.kind == InputKind::kPointer) {
      const PixelPoint point = event.pointer.point;
      if (event.pointer.action == PointerEvent::Action::kPress) break;
      if (!first_point) first_point = point;
      if (std::abs(point.x - first_point->x) > kPointerSlack ||
          std::abs(point.y - first_point->y) > kPointerSlack) {
        break;
      }
    }
    if (VideoWindowHolds() <= 0 || ExitRequested()) break;
    Place(window, video, state.box);
    StopBufferedDialogs();
    const Ticks now = TickClock();
    if (playlist.ReloadIfDue(now)) video.Play("", 0);
    if (!video.playing()) {
      if (const std::optional<PlaylistEntry> entry = playlist.NextToStart(now)) {
        video.Play(entry->path, entry->play);
      }
    }
    video.Advance();
  }

  StartBufferedDialogs();
  slide.Remove();
  SetVideoWindowShown(false);
  state = VideoWindowState();
  window.hide();
  ClearEscape();
}

void RunVideoScreenSaver() {
  ScreenSaverSuspend();
  RunVideoWindow(false);
  ScreenSaverResume();
}

void ShowDisplayContentWindow() { RunVideoWindow(true); }
