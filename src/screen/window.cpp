/*
 * Keeps a window's place, its widgets and its painting. place_ mixes two things: the corner of the
 * frame, in cells of the screen, and the size of the client area, in cells of the window, which
 * are smaller when the frame does not fit. Move settles the corner and CellSize the scale, and
 * area, ToPixels and CloseButtonArea get their pixels from both through FrameToPixels. The order
 * of widgets_ is the order of painting, and touches search it backwards. Changes only mark pixels
 * as stale, and Draw paints them later.
 */
#include "screen/window.h"

#include <algorithm>

#include "core/log.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/theme.h"
#include "screen/widgets/lista.h"
#include "screen/window_stack.h"

namespace {

// Around the client area of a framed window.
constexpr int kFrameSide = 1;
constexpr int kFrameTitle = 3;
constexpr int kFrameBottom = 1;
constexpr int kCloseButtonCells = 3;

}  // namespace

Window::Window(CellRect place, std::string_view title, WindowStyle style)
    : place_(place), title_(title), style_(style) {
  Move({place.x, place.y});
}

Window::~Window() {
  hide();
  // Widgets owned elsewhere may outlive the window, and those in owned_ are destroyed after this
  // body; neither may keep a pointer to it.
  for (Grob* widget : widgets_) widget->window_ = nullptr;
  widgets_.clear();
  if (quick_list_ && quick_list_->window() != this) quick_list_ = nullptr;
}

CommandCode Window::Run(const RunOptions& options) {
  if (!shown()) show();
  return RunLoop(this, options);
}

void Window::show(bool deactivate_previous) {
  // Named in the log, so that a script working the screen knows what it faces.
  LogMessage(LogClass::kGui, 2, "window shown: %s", title_);
  PushWindow(*this, deactivate_previous);
  Invalidate();
}

void Window::hide() {
  if (!shown()) return;
  // Has to come before PopWindow, as Invalidate does nothing for a window that is no longer shown.
  Invalidate();
  PopWindow(*this);
  ForgetPointerCapture(*this);
  // A press that was under way must not go on when the window is shown again.
  touched_ = nullptr;
  finger_on_touched_ = false;
}

// The whole frame in the window's own cells: a client area of 45 x 31 gives 47 x 35. The other
// styles have no frame to add.
CellRect Window::FrameCells() const {
  if (style_ != WindowStyle::kFramed) return place_;
  return {place_.x, place_.y, place_.width + 2 * kFrameSide,
          place_.height + kFrameTitle + kFrameBottom};
}

// The first Invalidate covers the old spot and the last one the new. keep_on_screen_ and
// hides_frame_ have to be set before the fitting, because Room and CellSize read them.
void Window::Move(CellPoint corner, bool keep_on_screen) {
  Invalidate();
  place_.x = corner.x;
  place_.y = corner.y;
  keep_on_screen_ = keep_on_screen;
  // The frame may lie just off the screen, so that the client area fills it.
  hides_frame_ =
      style_ == WindowStyle::kFramed && corner.x == -kFrameSide && corner.y == -kFrameTitle;
  if (keep_on_screen) {
    const CellRect room = Room();
    const CellRect fitted = FittedFrame();
    if (CellSize() != PixelPoint{ScreenCellWidth(), ScreenCellHeight()}) {
      // Drawn smaller because it is larger than the screen, it fills the screen one way and
      // stands in the middle the other way.
      place_.x = room.x + (room.width - fitted.width) / 2;
      place_.y = room.y + (room.height - fitted.height) / 2;
    } else {
      // On a grid of 80 columns, a frame 47 wide that is asked for at column 60 lands at 33. The
      // inner max keeps the upper bound from falling below the lower one, which std::clamp does
      // not allow.
      place_.x = std::clamp(place_.x, room.x, std::max(room.x, room.right() - fitted.width));
      place_.y = std::clamp(place_.y, room.y, std::max(room.y, room.bottom() - fitted.height));
    }
  }
  Invalidate();
}

// A hidden frame widens the room by its own size, or else the clamp in Move would pull the window
// back from (-1, -3). A grid of 80 x 60 gives 82 x 64, just what a client area of 80 x 60 needs
// with its frame.
CellRect Window::Room() const {
  const CellRect grid = WholeGrid();
  if (!hides_frame_) return grid;
  return {-kFrameSide, -kFrameTitle, grid.width + 2 * kFrameSide,
          grid.height + kFrameTitle + kFrameBottom};
}

PixelPoint Window::CellSize() const {
  const int width = ScreenCellWidth();
  const int height = ScreenCellHeight();
  const CellRect frame = FrameCells();
  const CellRect room = Room();
  // An empty frame leaves here too, before its width or height is divided by.
  if (!keep_on_screen_ || frame.empty() ||
      (frame.width <= room.width && frame.height <= room.height)) {
    return {width, height};
  }
  // The tighter direction sets the share for both, which keeps the proportions: a frame of 100 x
  // 60 in a room of 80 x 60 gets 0.8, so cells of 10 x 10 pixels become 8 x 8. Cutting off the
  // fraction keeps the frame within the room, and no cell goes below one pixel.
  const double share = std::min(static_cast<double>(room.width) / frame.width,
                                static_cast<double>(room.height) / frame.height);
  return {std::max(1, static_cast<int>(width * share)),
          std::max(1, static_cast<int>(height * share))};
}

CellSizeScope Window::UseCells() const {
  const PixelPoint cell = CellSize();
  return CellSizeScope(cell.x, cell.y);
}

// Converts the size to cells of the screen, so that it can be compared with Room and WorkArea. 101
// columns of 7 pixels are 707 pixels, which take up 71 columns of 10.
CellRect Window::FittedFrame() const {
  const CellRect frame = FrameCells();
  const PixelPoint cell = CellSize();
  const int width = ScreenCellWidth();
  const int height = ScreenCellHeight();
  return {frame.x, frame.y, (frame.width * cell.x + width - 1) / width,
          (frame.height * cell.y + height - 1) / height};
}

// Uses the screen's cells even when the window is drawn smaller, since only what lies inside the
// frame shrinks.
PixelPoint Window::Corner() const {
  return {place_.x * ScreenCellWidth(), place_.y * ScreenCellHeight()};
}

void Window::Centre() {
  const CellRect room = WorkArea();
  const CellRect frame = FittedFrame();
  CellPoint corner{room.x + (room.width - frame.width) / 2,
                   room.y + (room.height - frame.height) / 2};
  // Over another window, the title and its close button keep off the other's title row, so
  // that two close buttons never stand side by side.
  if (style_ == WindowStyle::kFramed) {
    for (const Window* other : ShownWindows()) {
      if (other == this || other->style_ != WindowStyle::kFramed) continue;
      const CellRect under = other->FittedFrame();
      const bool columns_meet = corner.x < under.right() && under.x < corner.x + frame.width;
      const bool titles_meet = corner.y < under.y + kFrameTitle && under.y < corner.y + kFrameTitle;
      // With the other title at row 9 and this corner at row 10, the window goes down to row 12.
      // It stays where it was when its bottom would then leave the room.
      if (columns_meet && titles_meet && under.y + kFrameTitle + frame.height <= room.bottom()) {
        corner.y = under.y + kFrameTitle;
      }
    }
  }
  Move(corner);
}

void Window::Resize(int width, int height) {
  // The old size must be marked before it changes: Move would already see the new one, and a
  // shrinking window would leave its former edge on the screen.
  Invalidate();
  place_.width = width;
  place_.height = height;
  Move({place_.x, place_.y}, keep_on_screen_);
}

void Window::SetTitle(std::string_view title) {
  if (title_ == title) return;
  title_ = title;
  Invalidate();
}

void Window::SetBackground(Colour colour) {
  if (background_ == colour) return;
  background_ = colour;
  Invalidate();
}

void Window::SetCloseButton(bool wanted) {
  if (wants_close_button_ == wanted) return;
  wants_close_button_ = wanted;
  Invalidate();
}

void Window::SetExitable(bool exitable) {
  if (exitable_ == exitable) return;
  exitable_ = exitable;
  Invalidate();
}

void Window::Invalidate() {
  if (shown()) InvalidateWindowPixels(*this, area());
}

// Adding a widget twice changes nothing, and one from another window is detached there first, so
// that it never stands in two lists.
void Window::Add(Grob& widget) {
  if (widget.window_ == this) return;
  widget.Detach();
  widget.window_ = this;
  // Backdrops lie under whatever was built before them.
  if (widget.role() == Grob::Role::kBackdrop) {
    const auto first_other = std::ranges::find_if(
        widgets_, [](const Grob* other) { return other->role() != Grob::Role::kBackdrop; });
    // Goes in after the backdrops already there and before the first other widget, so backdrops
    // keep their own order.
    widgets_.insert(first_other, &widget);
  } else {
    widgets_.push_back(&widget);
  }
  widget.Invalidate();
}

// Clears each pointer that the window may still hold to the widget, as its owner is free to
// destroy it next. A widget built by the window stays in owned_ until the window ends.
void Window::Remove(Grob& widget) {
  if (widget.window_ != this) return;
  widget.Invalidate();
  std::erase(widgets_, &widget);
  widget.window_ = nullptr;
  if (focus_ == &widget) focus_ = nullptr;
  if (touched_ == &widget) touched_ = nullptr;
  if (quick_list_ == &widget) quick_list_ = nullptr;
}

void Window::ShowPage(int page) {
  if (page_ == page) return;
  page_ = page;
  // A widget that the new page does not show must not keep the focus.
  if (focus_ && !focus_->IsShownOnPage()) focus_ = nullptr;
  Invalidate();
}

void Window::AssignPage(int page, std::initializer_list<Grob*> widgets) {
  for (Grob* widget : widgets) widget->SetPage(page);
}

void Window::SetFocus(Grob* widget) {
  if (focus_ == widget) return;
  if (focus_) focus_->Invalidate();
  focus_ = widget;
  if (focus_) focus_->Invalidate();
}

void Window::SetFocusRing(bool shown) {
  if (focus_ring_ == shown) return;
  focus_ring_ = shown;
  if (focus_) focus_->Invalidate();
}

void Window::SetQuickSelect(Lista* list, CodeFinder find_code) {
  quick_list_ = list;
  find_code_ = std::move(find_code);
  // Letters typed so far belonged to the search in the former list.
  typed_.clear();
}

bool Window::shown() const { return IsOnScreen(this); }

bool Window::TitleFits() const {
  if (style_ != WindowStyle::kFramed || title_.empty()) return true;
  const CellSizeScope cells = UseCells();
  const Theme& theme = CurrentTheme();
  const PixelRect band = theme.TitleBand(area(), ToPixels({0, 0, place_.width, place_.height}));
  return theme.FitTitle(band, TranslateText(title_)).fits;
}

std::vector<std::pair<const Grob*, const Grob*>> Window::OverlappingControls() const {
  const CellSizeScope cells = UseCells();
  std::vector<std::pair<const Grob*, const Grob*>> overlapping;
  for (auto widget = widgets_.begin(); widget != widgets_.end(); ++widget) {
    if (!(*widget)->IsShownOnPage() || !(*widget)->TakesTouch()) continue;
    const PixelRect area = (*widget)->area();
    for (auto other = std::next(widget); other != widgets_.end(); ++other) {
      if (!(*other)->IsShownOnPage() || !(*other)->TakesTouch()) continue;
      const PixelRect common = area.Intersection((*other)->area());
      // Spans 0-10 and 5-15 share 5-10, which is neither of them, so the pair counts. With 2-4
      // inside 0-10 the common part is the whole smaller one, so it does not. Starting each inner
      // search after the outer widget gives every pair once.
      if (!common.empty() && common != area && common != (*other)->area()) {
        overlapping.emplace_back(*widget, *other);
      }
    }
  }
  return overlapping;
}

PixelRect Window::area() const {
  const CellRect frame = FrameCells();
  return FrameToPixels({0, 0, frame.width, frame.height});
}

// Skips the frame's side and title: in a framed window at (8, 8) with cells of 10 pixels, client
// cell (0, 0) starts at pixel (90, 110).
PixelRect Window::ToPixels(CellRect cells) const {
  const bool framed = style_ == WindowStyle::kFramed;
  return FrameToPixels(cells.Moved(framed ? kFrameSide : 0, framed ? kFrameTitle : 0));
}

PixelRect Window::FrameToPixels(CellRect cells) const {
  const PixelPoint corner = Corner();
  const PixelPoint cell = CellSize();
  return {corner.x + cells.x * cell.x, corner.y + cells.y * cell.y, cells.width * cell.x,
          cells.height * cell.y};
}

std::optional<PixelRect> Window::CloseButtonArea() const {
  if (style_ != WindowStyle::kFramed || !exitable_ || !wants_close_button_) return std::nullopt;
  const CellRect frame = FrameCells();
  // Ends one column short of the frame's edge: in a frame 47 wide it takes columns 43 to 45 of the
  // title rows.
  return FrameToPixels(
      {frame.width - kFrameSide - kCloseButtonCells, 0, kCloseButtonCells, kFrameTitle});
}

// Goes backwards because the widget painted last lies on top. One that is disabled or on another
// page lets the touch through to what lies beneath it.
Grob* Window::WidgetAt(PixelPoint point) const {
  for (auto widget = widgets_.rbegin(); widget != widgets_.rend(); ++widget) {
    const Grob::Role role = (*widget)->role();
    if (role == Grob::Role::kBackdrop || role == Grob::Role::kDisplay) continue;
    if ((*widget)->enabled() && (*widget)->IsShownOnPage() && (*widget)->area().Contains(point)) {
      return *widget;
    }
  }
  return nullptr;
}

void Window::Draw(gtrl_bitmap& bitmap, PixelRect dirty) const {
  const PixelRect frame = area();
  const PixelRect visible = frame.Intersection(dirty);
  if (visible.empty()) return;
  // Widgets read CellWidth and CellHeight as they paint, so this window's cells have to be in
  // force until the last one is done.
  const CellSizeScope cells = UseCells();
  const ClipScope clip(bitmap, visible);
  const Theme& theme = CurrentTheme();
  const PixelRect client = ToPixels({0, 0, place_.width, place_.height});
  theme.PaintWindow(bitmap, frame, client, TranslateText(title_), style_ == WindowStyle::kFramed,
                    background_);
  if (const std::optional<PixelRect> close = CloseButtonArea()) {
    theme.PaintCloseButton(bitmap, *close, close_held_);
  }
  // Widgets are held to the client area, so one that sticks out cannot paint over the title or the
  // frame.
  const PixelRect inside = client.Intersection(visible);
  for (const Grob* widget : widgets_) {
    if (!widget->IsShownOnPage()) continue;
    const PixelRect shown = widget->area().Intersection(inside);
    if (shown.empty()) continue;
    const ClipScope widget_clip(bitmap, shown);
    // The clip limits what is painted, but the widget is given its whole area, so its layout does
    // not depend on which part is stale.
    widget->Draw(bitmap, widget->area());
  }
}

void InvalidateWindowPixels(const Window& window, PixelRect area) {
  if (!window.shown()) return;
  // Cut to the window, so a widget that reaches past the frame does not cause redrawing outside
  // it.
  const PixelRect inside = area.Intersection(window.area());
  if (!inside.empty()) InvalidateScreenCells(PixelsToCells(inside));
}
