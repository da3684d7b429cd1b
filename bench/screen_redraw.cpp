// Drawing a busy screen: 60 buttons and a list of lines beside them.

#include <memory>
#include <vector>

#include "figure.h"
#include "screen/display.h"
#include "screen/widgets.h"

namespace {

// The screen that the redraw and press figures share, already shown and drawn once when its
// constructor returns, so that neither times a first drawing.
struct BusyScreen {
  BusyScreen() : window({-1, -3, 73, 60}, {}) {
    for (int i = 0; i < 60; ++i) {
      // Five buttons to a row, each 10 wide and 5 high: number 17 stands in column 2 of row 3, at
      // {20, 15}. Sixty fill 12 rows, an area of 50 by 60, and the list starts beside it at 51.
      buttons.push_back(std::make_unique<Botao>(
          window, CellRect{(i % 5) * 10, (i / 5) * 5, 10, 5}, "Product\\" + std::to_string(i + 1),
          i + 1, ButtonFace{i % 3 == 0 ? Icon::kExtras : Icon::kNone}));
    }
    lines.SetStyle(ListStyle::kAmounts);
    for (int i = 0; i < 200; ++i) {
      lines.AddItem({.text = "1\tLine " + std::to_string(i), .code = i, .amount = i * 0.5});
    }
    window.show();
    RedrawAll();
  }

  void RedrawAll() {
    InvalidateScreen();
    UpdateScreen();
  }

  // Declared before the buttons and the list, which are built on it and must be gone before it is
  // destroyed.
  Window window;
  std::vector<std::unique_ptr<Botao>> buttons;
  Lista lines{window, {51, 0, 22, 60}, "Lines"};
};

const Figure kRedraw("redraw", AtMost(15), [] {
  BusyScreen screen;
  // The same size as the frame, so that the other side copies the whole screen once.
  gtrl_bitmap copy(FrameBitmap().width(), FrameBitmap().height());
  return TimeRatio([&] { screen.RedrawAll(); },
                   [&] {
                     copy.Blit({0, 0}, FrameBitmap(), FrameBitmap().bounds());
                     benchmark::DoNotOptimize(copy.pixels().data());
                   });
});

const Figure kPress("press", AtMost(0.1), [] {
  BusyScreen screen;
  Botao& pressed = *screen.buttons[17];
  return TimeRatio(
      [&] {
        // Flipping the state gives each run a change to show. The screen isn't invalidated here,
        // unlike on the other side.
        pressed.SetDown(!pressed.down());
        UpdateScreen();
      },
      [&] { screen.RedrawAll(); });
});

}  // namespace

namespace {

// A list is as quick to draw with 50,000 items as with fifty.
const Figure kLongList("list_50000", AtMost(1.5), [] {
  Window window({0, 0, 60, 50}, "Items");
  Lista long_list(window, {1, 1, 28, 48}, "Items");
  Lista short_list(window, {30, 1, 28, 48}, "Items");
  // The short one holds the rows that the long one shows, so that both draw the same.
  for (int i = 0; i < 50000; ++i) {
    ListItem item{.text = "Item\t" + std::to_string(i), .code = i, .amount = i * 0.25};
    // Codes 24990 to 25039, fifty rows around the selected 25020. The copy must be made before the
    // item is moved into the long list.
    if (i >= 24990 && i < 25040) short_list.AddItem(item);
    long_list.AddItem(std::move(item));
  }
  long_list.SetStyle(ListStyle::kAmounts);
  short_list.SetStyle(ListStyle::kAmounts);
  long_list.SelectCode(25020);
  short_list.SelectCode(25020);
  window.show();
  UpdateScreen();
  const auto redraw = [](Lista& list) {
    // Only the list being timed is invalidated, so that its turn doesn't include the other.
    list.Invalidate();
    UpdateScreen();
  };
  return TimeRatio([&] { redraw(long_list); }, [&] { redraw(short_list); });
});

}  // namespace
