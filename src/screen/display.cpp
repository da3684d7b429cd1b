#include "screen/display.h"

#include <utility>
#include <vector>

#include "core/translation.h"
#include "screen/cell_map.h"

Ticks ScreenUpdateHoldUntil = 0;

namespace {

constexpr int kLongSideCells = 80;
constexpr int kShortSideCells = 60;
constexpr int kSmallestCell = 4;
constexpr PixelRect kSizeWithoutMonitor = {0, 0, 1280, 960};

struct Display {
  ScreenSetup setup;
  // The grid stands upright: turned onto a wide monitor, or on a monitor that is taller than it
  // is wide, as it stands.
  bool upright = false;
  int cell_width = kSizeWithoutMonitor.width / kLongSideCells;
  int cell_height = kSizeWithoutMonitor.height / kShortSideCells;
  // Those of the window at work, when it is drawn smaller; 0 when none is.
  int window_cell_width = 0;
  int window_cell_height = 0;
  gtrl_bitmap frame;
  CellMap dirty;
  bool updating = false;
  ScreenPainter painter;
  std::function<PixelRect(int)> monitor_size;
  std::vector<ScreenObserver*> observers;
};

// Never destroyed, because global windows and observers leave it as the program ends.
Display& TheDisplay() {
  static Display& display = *new Display;
  return display;
}

template <typename... Arguments>
void Notify(void (ScreenObserver::*event)(Arguments...), Arguments... arguments) {
  const std::vector<ScreenObserver*>& observers = TheDisplay().observers;
  for (std::size_t i = 0; i < observers.size(); ++i) (observers[i]->*event)(arguments...);
}

// As the monitor stands, before any rotation.
PixelRect NominalSize(const ScreenSetup& setup) {
  switch (setup.mode) {
    case ScreenMode::k640x480: return {0, 0, 640, 480};
    case ScreenMode::k800x600: return {0, 0, 800, 600};
    case ScreenMode::k320x240: return {0, 0, 320, 240};
    case ScreenMode::k1024x768: return {0, 0, 1024, 768};
    case ScreenMode::k800x480: return {0, 0, 800, 480};
    case ScreenMode::k1024x600: return {0, 0, 1024, 600};
    case ScreenMode::k1366x768: return {0, 0, 1366, 768};
    default:
      const auto& source = TheDisplay().monitor_size;
      const PixelRect monitor = source ? source(setup.monitor) : PixelRect{};
      return monitor.empty() ? kSizeWithoutMonitor : monitor;
  }
}

int FloorDivide(int value, int divisor) { return value / divisor - (value % divisor < 0); }

}  // namespace

void ChangeScreenMode(const ScreenSetup& setup) {
  Display& display = TheDisplay();
  const PixelRect size = NominalSize(setup);
  // The frame as drawn, before the host window turns it onto the monitor.
  int frame_width = size.width;
  int frame_height = size.height;
  if (setup.portrait) std::swap(frame_width, frame_height);
  const bool upright = frame_height > frame_width;
  const int cell_width =
      std::max(kSmallestCell, frame_width / (upright ? kShortSideCells : kLongSideCells));
  const int cell_height =
      std::max(kSmallestCell, frame_height / (upright ? kLongSideCells : kShortSideCells));

  ScreenSetup moved = display.setup;
  moved.monitor = setup.monitor;
  if (setup == moved && upright == display.upright && cell_width == display.cell_width &&
      cell_height == display.cell_height) {
    if (std::exchange(display.setup, setup) != setup) Notify(&ScreenObserver::OnMonitorChanged);
    return;
  }
  Notify(&ScreenObserver::OnModeChanging);
  display.setup = setup;
  display.upright = upright;
  display.cell_width = cell_width;
  display.cell_height = cell_height;
  display.frame = {};
  display.dirty = {};
  Notify(&ScreenObserver::OnModeChanged);
  InvalidateScreen();
}

const ScreenSetup& CurrentScreenSetup() { return TheDisplay().setup; }
bool PortraitScreen() { return TheDisplay().upright; }

gtrl_bitmap& FrameBitmap() {
  gtrl_bitmap& frame = TheDisplay().frame;
  if (frame.empty()) {
    frame.Reset(GridColumns() * ScreenCellWidth(), GridRows() * ScreenCellHeight());
  }
  return frame;
}

int GridColumns() { return PortraitScreen() ? kShortSideCells : kLongSideCells; }
int GridRows() { return PortraitScreen() ? kLongSideCells : kShortSideCells; }
int CellWidth() {
  const Display& display = TheDisplay();
  return display.window_cell_width > 0 ? display.window_cell_width : display.cell_width;
}
int CellHeight() {
  const Display& display = TheDisplay();
  return display.window_cell_height > 0 ? display.window_cell_height : display.cell_height;
}
int ScreenCellWidth() { return TheDisplay().cell_width; }
int ScreenCellHeight() { return TheDisplay().cell_height; }

CellSizeScope::CellSizeScope(int width, int height)
    : previous_width_(TheDisplay().window_cell_width),
      previous_height_(TheDisplay().window_cell_height) {
  TheDisplay().window_cell_width = width;
  TheDisplay().window_cell_height = height;
}

CellSizeScope::~CellSizeScope() {
  TheDisplay().window_cell_width = previous_width_;
  TheDisplay().window_cell_height = previous_height_;
}

PixelRect CellsToPixels(CellRect cells) {
  const int width = ScreenCellWidth();
  const int height = ScreenCellHeight();
  return {cells.x * width, cells.y * height, cells.width * width, cells.height * height};
}

CellPoint CellAt(PixelPoint point) {
  return {FloorDivide(point.x, ScreenCellWidth()), FloorDivide(point.y, ScreenCellHeight())};
}

CellRect PixelsToCells(PixelRect pixels) {
  if (pixels.empty()) return {};
  return CellRect::Spanning(CellAt({pixels.x, pixels.y}),
                            CellAt({pixels.right() - 1, pixels.bottom() - 1}));
}

void InvalidateScreenCells(CellRect cells) {
  CellMap& dirty = TheDisplay().dirty;
  const bool was_clean = dirty.empty();
  dirty.Mark(cells.Intersection(WholeGrid()));
  if (was_clean && !dirty.empty()) Notify(&ScreenObserver::OnInvalidated);
}

bool ScreenNeedsUpdate() { return !TheDisplay().dirty.empty(); }

void UpdateScreen() {
  Display& display = TheDisplay();
  if (display.dirty.empty() || display.updating || TickClock() < ScreenUpdateHoldUntil) return;

  // A print that waits meanwhile leaves the screen in the screen's language.
  const ScreenLanguage screen_language;
  // What a painter marks is left for the next update.
  CellMap pending = std::exchange(display.dirty, {});
  display.updating = true;
  while (const std::optional<CellRect> cells = pending.FirstRectangle()) {
    pending.Unmark(*cells);
    if (display.painter) {
      const ClipScope clip(FrameBitmap(), CellsToPixels(*cells));
      display.painter(FrameBitmap(), *cells);
    }
    Notify(&ScreenObserver::OnRepainted, *cells);
  }
  display.updating = false;
  Notify(&ScreenObserver::OnUpdated);
}

void Beep() { Notify(&ScreenObserver::OnBeep); }

void SetScreenPainter(ScreenPainter painter) { TheDisplay().painter = std::move(painter); }

void SetMonitorSizeSource(std::function<PixelRect(int monitor)> source) {
  TheDisplay().monitor_size = std::move(source);
}

ScreenObserver::ScreenObserver() { TheDisplay().observers.push_back(this); }

ScreenObserver::~ScreenObserver() { std::erase(TheDisplay().observers, this); }
