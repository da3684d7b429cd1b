#pragma once

// The screen: a frame bitmap cut into a grid of cells. Whoever changes something marks its cells,
// and the next update repaints only those. It needs no start-up and no host window: until the mode
// is changed it is 1280 x 960.

#include <functional>

#include "core/clock.h"
#include "screen/bitmap.h"
#include "screen/geometry.h"

// The values of the key RES860.
enum class ScreenMode {
  kAutomatic = -1,  // The largest whole-pixel cell that fits the display.
  k640x480 = 0,
  k800x600 = 1,
  k320x240 = 2,
  k1024x768 = 3,
  k800x480 = 4,
  k1024x600 = 5,
  k1366x768 = 6,
};

struct ScreenSetup {
  ScreenMode mode = ScreenMode::kAutomatic;
  int monitor = 0;
  bool upside_down = false;
  bool portrait = false;

  bool operator==(const ScreenSetup&) const = default;
};

// Rebuilds the frame and repaints it all. Does nothing when nothing changes; a change of monitor
// alone only moves the host window.
void ChangeScreenMode(const ScreenSetup& setup);
const ScreenSetup& CurrentScreenSetup();
// The grid stands upright (60 x 80): the screen is turned (`portrait`), or the monitor in the
// automatic mode is taller than it is wide.
bool PortraitScreen();

// Always upright, and a whole number of cells. Rotation is the host window's affair.
gtrl_bitmap& FrameBitmap();
// 80 x 60, or 60 x 80 in portrait.
int GridColumns();
int GridRows();
inline CellRect WholeGrid() { return {0, 0, GridColumns(), GridRows()}; }
// In pixels. On the wide screens a cell is not square. While a window that is drawn with smaller
// cells, so that it fits the screen, paints or takes input, these give its cells.
int CellWidth();
int CellHeight();
// The screen's own cells, whichever window is at work.
int ScreenCellWidth();
int ScreenCellHeight();

// While it lives, CellWidth and CellHeight give these sizes, or the screen's for 0. Scopes nest.
class CellSizeScope {
 public:
  CellSizeScope(int width, int height);
  CellSizeScope(const CellSizeScope&) = delete;
  CellSizeScope& operator=(const CellSizeScope&) = delete;
  ~CellSizeScope();

 private:
  int previous_width_;
  int previous_height_;
};

// These are in the screen's cells.
PixelRect CellsToPixels(CellRect cells);
// The cells that any of the pixels lie in.
CellRect PixelsToCells(PixelRect pixels);
CellPoint CellAt(PixelPoint point);
// A length that was laid out for cells of 8 pixels.
inline int ScaleX(int pixels) { return pixels * CellWidth() / 8; }

void InvalidateScreenCells(CellRect cells);
inline void InvalidateScreen() { InvalidateScreenCells(WholeGrid()); }
// Repaints the marked cells and shows them, unless TickClock is below ScreenUpdateHoldUntil.
// The wait for input calls it, and so does the task "Display Update".
void UpdateScreen();
bool ScreenNeedsUpdate();
extern Ticks ScreenUpdateHoldUntil;

void Beep();

// Paints everything that lies in `cells`. The frame's clip is already set to them.
using ScreenPainter = std::function<void(gtrl_bitmap& frame, CellRect cells)>;
void SetScreenPainter(ScreenPainter painter);

// Follows the screen for as long as it lives.
class ScreenObserver {
 public:
  ScreenObserver();
  ScreenObserver(const ScreenObserver&) = delete;
  ScreenObserver& operator=(const ScreenObserver&) = delete;
  virtual ~ScreenObserver();

  // Cells were marked on a screen that had none marked.
  virtual void OnInvalidated() {}
  // Once for each rectangle of an update, and then OnUpdated.
  virtual void OnRepainted(CellRect) {}
  virtual void OnUpdated() {}
  virtual void OnBeep() {}
  // Before and after the frame is rebuilt.
  virtual void OnModeChanging() {}
  virtual void OnModeChanged() {}
  virtual void OnMonitorChanged() {}
};

// The size of a monitor in pixels, or an empty rectangle; asked for the automatic mode.
void SetMonitorSizeSource(std::function<PixelRect(int monitor)> source);
