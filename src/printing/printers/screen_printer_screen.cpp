// The Screen Printer's window: the list of printed documents and the paper strip.

#include <algorithm>
#include <vector>

#include "core/format.h"
#include "core/translation.h"
#include "printing/printers/screen_printer.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/scroll_window.h"
#include "screen/window.h"

namespace {

// The one window shows one printer at a time.
struct ScreenPrinterView {
  DriverHandle<Device01010002> shown;
  bool open = false;
  Lista* list = nullptr;
  ScrollWindow* paper = nullptr;
  Window* window = nullptr;
};

ScreenPrinterView view;

// The printers that printed while the window showed another, in the order they printed. The
// window does not switch to them, but comes up for each in turn once it is closed, so that a
// kitchen's ticket sent with the bar's is seen as soon as the bar's is put away.
std::vector<DriverHandle<Device01010002>> waiting;

bool IsWaiting(const Device01010002& printer) {
  return std::ranges::any_of(waiting, [&](const DriverHandle<Device01010002>& handle) {
    return handle.Lock().get() == &printer;
  });
}

// Opens the window, at the next idle moment, on the first printer that waits for it.
void OpenForNextWaiting() {
  if (view.open || waiting.empty()) return;
  QueueIdleCall("Screen Printer", [] {
    while (!view.open && !waiting.empty()) {
      const std::shared_ptr<Device01010002> printer = waiting.front().Lock();
      waiting.erase(waiting.begin());
      if (printer) ScreenPrinterWindow(*printer);
    }
  });
}

void FillDocumentList(Lista& list, const Device01010002& printer) {
  list.Clear();
  const std::vector<ScreenDocument>& documents = printer.documents();
  for (std::size_t i = 0; i < documents.size(); ++i) {
    list.AddItem(Format("%d %s", static_cast<int>(i + 1), documents[i].label),
                 static_cast<CommandCode>(i + 1));
  }
  list.SelectIndex(printer.selected());
}

void ScrollToSelected(const Device01010002& printer) {
  const int selected = printer.selected();
  if (selected < 0 || !view.paper) return;
  view.paper->SetContentHeight(printer.content_height());
  view.paper->SetScrollOffset(printer.documents()[static_cast<std::size_t>(selected)].top);
}

// The screen's width of the list: narrower on the small screens.
int ListWidthChange() {
  const gtrl_bitmap& frame = FrameBitmap();
  if (frame.width() <= 320) return -3;
  if (frame.width() <= 640 && frame.height() <= 480) return 0;
  return 8;
}

}  // namespace

void ScreenPrinterWindow(Device01010002& shown) {
  enum Command { kSelect = 1 };
  view.shown = DriverHandle<Device01010002>(shown);
  const int c = ListWidthChange();
  const int columns = GridColumns();
  const int rows = GridRows();
  Window window({0, 0, columns - 2, rows - 4}, shown.name());
  Lista list(window, {1, 1, columns - 48 + c, rows - 6}, "Documents", kSelect);
  ScrollWindow paper(window, {columns - 46 + c, 1, 43 - c, rows - 6}, shown.content_height(),
                     [](gtrl_bitmap& bitmap, PixelRect viewport, PixelPoint origin) {
                       if (const std::shared_ptr<Device01010002> printer = view.shown.Lock()) {
                         DrawScreenPaper(bitmap, printer->documents(), viewport.y - origin.y,
                                         {viewport.x, viewport.y, viewport.width, viewport.height});
                       }
                     });
  view.open = true;
  view.window = &window;
  view.list = &list;
  view.paper = &paper;
  FillDocumentList(list, shown);
  ScrollToSelected(shown);

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      break;
    }
    const std::shared_ptr<Device01010002> printer = view.shown.Lock();
    if (!printer) break;
    if (pressed == kSelect) {
      printer->Select(list.selected_index());
      ScrollToSelected(*printer);
    }
  }
  view = {};
  OpenForNextWaiting();
}

bool ScreenPrinterShown(const Device01010002& printer) {
  const std::shared_ptr<Device01010002> shown = view.shown.Lock();
  return shown.get() == &printer;
}

void ShowScreenPrinter(Device01010002& printer) {
  if (!view.open || !ScreenPrinterShown(printer)) {
    if (!IsWaiting(printer)) waiting.emplace_back(printer);
    OpenForNextWaiting();
    return;
  }
  view.window->Invalidate();
  FillDocumentList(*view.list, printer);
  ScrollToSelected(printer);
}

void ForgetScreenPrinter(const Device01010002& printer) {
  std::erase_if(waiting, [&](const DriverHandle<Device01010002>& handle) {
    const std::shared_ptr<Device01010002> waiter = handle.Lock();
    return !waiter || waiter.get() == &printer;
  });
  if (!ScreenPrinterShown(printer) && view.shown.alive()) return;
  view.shown = {};
  // The window looks again at its next turn, and finds nothing to show.
  if (view.open) PostRefreshEvent();
}
