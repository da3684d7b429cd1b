#include "screen/window_stack.h"

#include <algorithm>
#include <string>

#include "core/translation.h"
#include "screen/display.h"
#include "screen/theme.h"
#include "screen/window.h"

namespace {

// The width of the toolbar's strip, in cells.
constexpr int kToolbarCells = 7;

struct Shown {
  Window* window;
  bool deactivates_below;
};

std::vector<Shown> stack;
Window* toolbar = nullptr;
std::string corner_text;

constexpr CellRect kCornerCells = {0, 0, 12, 2};

bool InStack(const Window* window) {
  return std::ranges::any_of(stack, [&](const Shown& entry) { return entry.window == window; });
}

void PaintWithWindows(gtrl_bitmap& frame, CellRect cells) {
  PaintScreen(frame, CellsToPixels(cells));
}

// Widgets translate their captions as they paint, so a new language needs only a repaint.
void InstallPainter() {
  static const bool installed = [] {
    SetScreenPainter(PaintWithWindows);
    SetLanguageChangeHook(InvalidateScreen);
    return true;
  }();
  (void)installed;
}

// Redraws the windows whose dimming changes with `change`.
template <typename Change>
void ChangeStack(const Change& change) {
  InstallPainter();
  const std::vector<Window*> before = ActiveWindows();
  change();
  const std::vector<Window*> after = ActiveWindows();
  for (const Shown& entry : stack) {
    const bool was = std::ranges::count(before, entry.window) > 0;
    const bool is = std::ranges::count(after, entry.window) > 0;
    if (was != is) entry.window->Invalidate();
  }
}

}  // namespace

void DockToolbar(Window* window) {
  InstallPainter();
  if (toolbar) InvalidateWindowPixels(*toolbar, toolbar->area());
  toolbar = window;
  if (toolbar) InvalidateScreenCells(PixelsToCells(toolbar->area()));
}

Window* DockedToolbar() { return toolbar; }

CellRect WorkArea() {
  const CellRect grid = WholeGrid();
  if (PortraitScreen()) return {0, 0, grid.width, grid.height - kToolbarCells};
  return {0, 0, grid.width - kToolbarCells, grid.height};
}

std::vector<Window*> ShownWindows() {
  std::vector<Window*> windows;
  for (const Shown& entry : stack) windows.push_back(entry.window);
  return windows;
}

std::vector<Window*> ActiveWindows() {
  std::vector<Window*> windows;
  for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry) {
    windows.push_back(entry->window);
    if (entry->deactivates_below) break;
  }
  return windows;
}

void PaintScreen(gtrl_bitmap& bitmap, PixelRect dirty) {
  const Theme& theme = CurrentTheme();
  const ClipScope clip(bitmap, dirty);
  // The client area of the lowest window is opaque, so the desktop shows only around it.
  const PixelRect hidden =
      stack.empty() ? PixelRect{}
                    : stack.front().window->ToPixels(
                          {0, 0, stack.front().window->width(), stack.front().window->height()});
  const PixelRect covered = hidden.Intersection(dirty);
  const PixelRect around[] = {
      {dirty.x, dirty.y, dirty.width, covered.empty() ? dirty.height : covered.y - dirty.y},
      {dirty.x, covered.bottom(), dirty.width,
       covered.empty() ? 0 : dirty.bottom() - covered.bottom()},
      {dirty.x, covered.y, covered.x - dirty.x, covered.height},
      {covered.right(), covered.y, dirty.right() - covered.right(), covered.height}};
  for (const PixelRect& part : around) {
    if (part.empty()) continue;
    const ClipScope desktop(bitmap, part);
    theme.PaintDesktop(bitmap, part);
    if (window_hooks.paint_desktop) window_hooks.paint_desktop(bitmap);
  }
  if (toolbar && !InStack(toolbar)) toolbar->Draw(bitmap, dirty);
  const std::vector<Window*> active = ActiveWindows();
  for (const Shown& entry : stack) {
    const PixelRect area = entry.window->area().Intersection(dirty);
    if (area.empty()) continue;
    entry.window->Draw(bitmap, dirty);
    if (std::ranges::count(active, entry.window) == 0) theme.PaintDimmed(bitmap, area);
  }
  if (!corner_text.empty()) {
    const PixelRect corner = CellsToPixels(kCornerCells);
    bitmap.FillRect(corner, colour::kBlack);
    bitmap.DrawText({corner.x + corner.width / 2, corner.y + corner.height / 2}, FontSize::kSmall,
                    colour::kWhite, Align::kCentre, corner_text);
  }
}

void SetScreenCornerText(std::string_view text) {
  if (corner_text == text) return;
  corner_text = text;
  InvalidateScreenCells(kCornerCells);
}

void PushWindow(Window& window, bool deactivate_previous) {
  ChangeStack([&] {
    std::erase_if(stack, [&](const Shown& entry) { return entry.window == &window; });
    stack.push_back({&window, deactivate_previous});
  });
}

void PopWindow(Window& window) {
  ChangeStack(
      [&] { std::erase_if(stack, [&](const Shown& entry) { return entry.window == &window; }); });
}

bool IsOnScreen(const Window* window) { return (window && window == toolbar) || InStack(window); }
