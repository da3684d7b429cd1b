#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "screen/colour.h"
#include "screen/display.h"
#include "screen/grob.h"
#include "screen/toolbar_result.h"

class Lista;

// Which keys end the wait. They stay in the key queue for the caller; one that the caller leaves
// there is dropped when the same window runs again.
enum class PassMode {
  kNone = 0,
  kUnboundKeys = 2,  // Those that no widget uses.
  kAllKeys = 3,
};

struct RunOptions {
  // The toolbar, the close button, Escape, a touch outside and inactivity set ToolbarResult.
  bool exitable = false;
  PassMode pass = PassMode::kNone;
  Ticks timeout = 0;  // From the start of the run; 0 is never.
};

enum class WindowStyle {
  kFramed,  // A column on each side, three rows of title and one below, around the client area.
  kPopup,   // A floating panel that is all client area.
  kBare,    // Only the client area, flat, as the toolbar is.
};

// One screen. Widgets are placed in cells of its client area.
//
//   Window window({8, 8, 45, 31}, "Storages");
//   Lista storages(window, {1, 1, 32, 29}, "Storage", kSelect);
//   StandardButtons buttons(window, {34, 1}, kOk, kCancel, kHelp);
//   for (;;) switch (window.Run()) { ... }
class Window {
 public:
  // `place` holds the corner of the frame and the size of the client area. A window that would
  // stick out is moved in; one at (-1, -3) stays there, with its frame off the screen. One that is
  // wider or taller than the screen keeps its layout and is drawn with smaller cells, the same
  // share smaller on both sides, so that the whole of it shows.
  explicit Window(CellRect place, std::string_view title = {},
                  WindowStyle style = WindowStyle::kFramed);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // Shows the window and waits. Gives the code of the pressed widget, or kNoCommand after a card
  // read, a refresh event, a passed key, an exit request or the time-out. It stays on the screen
  // until it is hidden or destroyed.
  CommandCode Run(const RunOptions& options = {});
  // The same wait without showing anything; `window` may be null. Presses in other active windows
  // go to WindowHooks::other_window_result.
  static CommandCode RunLoop(Window* window, const RunOptions& options);

  // Puts it on top. The windows that it deactivates are dimmed and take no input.
  void show(bool deactivate_previous = true);
  void hide();
  void Move(CellPoint corner, bool keep_on_screen = true);
  // In the middle of the room beside the toolbar.
  void Centre();
  void Resize(int width, int height);
  void SetTitle(std::string_view title);
  void SetBackground(Colour colour);
  // An exitable window has one unless told otherwise.
  void SetCloseButton(bool wanted);
  void Invalidate();

  // Builds a widget that the window owns: window.Add<Botao>({1, 1, 10, 6}, "Print", kPrint).
  template <typename Widget, typename... Arguments>
  Widget& Add(typename Widget::Place place, Arguments&&... arguments) {
    auto widget = std::make_unique<Widget>(*this, place, std::forward<Arguments>(arguments)...);
    Widget& added = *widget;
    owned_.push_back(std::move(widget));
    return added;
  }
  // Attaches or detaches a widget that somebody else owns.
  void Add(Grob& widget);
  void Remove(Grob& widget);

  void ShowPage(int page);
  void AssignPage(int page, std::initializer_list<Grob*> widgets);
  // The page of the widgets built from now on; 0 is every page.
  void BuildPage(int page) { building_page_ = page; }

  void SetFocus(Grob* widget);
  // Typed letters select in `list` by the start of the text. With `find_code`, a digit opens a
  // prompt instead, and the item whose code it finds for the typed number is selected.
  using CodeFinder = std::function<std::optional<CommandCode>(int typed)>;
  void SetQuickSelect(Lista* list, CodeFinder find_code = {});

  CellRect place() const { return place_; }
  int width() const { return place_.width; }
  int height() const { return place_.height; }
  const std::string& title() const { return title_; }
  Colour background() const { return background_; }
  int page() const { return page_; }
  int building_page() const { return building_page_; }
  bool shown() const;
  // False when the title cannot be shown whole in its band.
  bool TitleFits() const;
  // Shown controls that lie partly on one another, so that one hides a part of the other. One
  // that lies wholly on a larger one is a layer of its own, and not counted.
  std::vector<std::pair<const Grob*, const Grob*>> OverlappingControls() const;
  Grob* focus() const { return focus_; }
  const std::vector<Grob*>& widgets() const { return widgets_; }

  // On the screen: the whole frame, cells of the client area, and the close button if it shows.
  PixelRect area() const;
  PixelRect ToPixels(CellRect cells) const;
  // The size in pixels of this window's cells: the screen's, unless it had to be drawn smaller.
  PixelPoint CellSize() const;
  // Makes CellWidth and CellHeight give this window's cells while its widgets paint or take input.
  CellSizeScope UseCells() const;
  std::optional<PixelRect> CloseButtonArea() const;
  // The enabled widget that a touch there presses.
  Grob* WidgetAt(PixelPoint point) const;

  void Draw(gtrl_bitmap& bitmap, PixelRect dirty) const;

 private:
  friend class Grob;
  friend class WindowInput;

  CellRect FrameCells() const;
  // The screen's cells that the frame must keep within.
  CellRect Room() const;
  // The frame as it is drawn, rounded up to whole cells of the screen.
  CellRect FittedFrame() const;
  // The top left pixel of the frame.
  PixelPoint Corner() const;
  // Cells counted from the frame's corner, in this window's cells.
  PixelRect FrameToPixels(CellRect cells) const;
  void SetExitable(bool exitable);
  void SetFocusRing(bool shown);

  CellRect place_;
  std::string title_;
  WindowStyle style_;
  Colour background_ = colour::kDefault;
  bool keep_on_screen_ = true;
  bool hides_frame_ = false;
  bool wants_close_button_ = true;
  bool exitable_ = false;
  int page_ = 0;
  int building_page_ = 0;
  std::vector<Grob*> widgets_;
  std::vector<std::unique_ptr<Grob>> owned_;

  Grob* focus_ = nullptr;
  bool focus_ring_ = false;  // Only for somebody who moves about with the keyboard.
  Grob* touched_ = nullptr;
  bool finger_on_touched_ = false;

  std::optional<KeyEvent> passed_key_;  // Left queued for the caller of the last run.
  std::uint64_t keys_taken_when_passed_ = 0;
  bool close_held_ = false;

  Lista* quick_list_ = nullptr;
  CodeFinder find_code_;
  std::string typed_;
  Ticks typed_at_ = 0;
};

// When set before a run, the run ends with kNoCommand once that many ticks pass; each run takes it
// and leaves 0, so that a screen which reads its state again sets it again.
inline Ticks WindowRefreshTicks = 0;

// Redraws that part of the screen when the window is shown.
void InvalidateWindowPixels(const Window& window, PixelRect area);
