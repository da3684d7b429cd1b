// The choice of a palette colour: the cube of 216 colours and the greys, each a swatch to touch.
// The arrow keys move the choice, Enter takes it and Escape leaves it.

#include <algorithm>

#include "core/translation.h"
#include "screen/bitmap.h"
#include "screen/entry_dialog.h"
#include "screen/input.h"
#include "screen/widgets/color_box.h"
#include "screen/widgets/paint_box.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/window.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2, kSwatches = 3 };

constexpr int kColumns = 18;  // Three of the cube's red levels side by side.
constexpr int kRows = 14;     // Twelve of the cube, then the greys.
constexpr int kSwatchWidth = 3;
constexpr int kSwatchHeight = 3;
constexpr int kChoosable = 255;  // 255 itself is no colour but "the default".

// The cube in blocks of 6 x 6 (green across, blue down), red from block to block, then the greys.
Colour ColourAt(int column, int row) {
  if (row < 12) {
    const int red = (row / 6) * 3 + column / 6;
    return colour::Cube(red, column % 6, row % 6);
  }
  const int grey = 216 + (row - 12) * kColumns + column;
  return grey < kChoosable ? grey : -1;
}

CellPoint CellOf(Colour colour) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (ColourAt(column, row) == colour) return {column, row};
    }
  }
  return {0, 0};
}

}  // namespace

std::optional<Colour> AskColour(Colour initial) {
  Window window({0, 0, kColumns * kSwatchWidth + 2, kRows * kSwatchHeight + 10},
                TranslateText("Colour"));
  window.Centre();
  CellPoint chosen = CellOf(std::clamp(initial, 0, kChoosable - 1));
  const auto area_of = [](CellPoint cell, PixelRect box) {
    const int width = box.width / kColumns;
    const int height = box.height / kRows;
    return PixelRect{box.x + cell.x * width, box.y + cell.y * height, width, height};
  };
  PixelRect drawn_box;
  PaintBox swatches(window, {1, 1, kColumns * kSwatchWidth, kRows * kSwatchHeight},
                    {.draw =
                         [&](gtrl_bitmap& bitmap, PixelRect box) {
                           drawn_box = box;
                           for (int row = 0; row < kRows; ++row) {
                             for (int column = 0; column < kColumns; ++column) {
                               const Colour colour = ColourAt(column, row);
                               if (colour < 0) continue;
                               bitmap.FillRect(area_of({column, row}, box).Inset(1, 1), colour);
                             }
                           }
                           const PixelRect mark = area_of(chosen, box);
                           bitmap.FrameRect(mark, Rgb{0, 0, 0}, 2);
                           bitmap.FrameRect(mark.Inset(2, 2), Rgb{255, 255, 255}, 1);
                         },
                     .press =
                         [&](PixelPoint point) {
                           const int width = std::max(1, drawn_box.width / kColumns);
                           const int height = std::max(1, drawn_box.height / kRows);
                           const CellPoint cell = {std::clamp(point.x / width, 0, kColumns - 1),
                                                   std::clamp(point.y / height, 0, kRows - 1)};
                           if (ColourAt(cell.x, cell.y) >= 0) chosen = cell;
                         }},
                    kSwatches);
  ColorBox preview(window, {1, kRows * kSwatchHeight + 3}, ColourAt(chosen.x, chosen.y));
  StandardButtons buttons(window, {window.width() - 22, kRows * kSwatchHeight + 2}, kOk, kCancel,
                          kNoCommand, ButtonLayout::kRow);
  const auto show = [&] {
    preview.SetColour(ColourAt(chosen.x, chosen.y));
    swatches.Invalidate();
  };
  for (;;) {
    const CommandCode pressed = window.Run({.pass = PassMode::kAllKeys});
    if (pressed == kOk) return ColourAt(chosen.x, chosen.y);
    if (pressed == kCancel) return std::nullopt;
    if (pressed == kSwatches) show();
    if (pressed != kNoCommand || !KeyWaiting()) continue;
    const KeyEvent key = GetKey();
    CellPoint next = chosen;
    switch (key.code) {
      case key::kEnter: return ColourAt(chosen.x, chosen.y);
      case key::kEscape: return std::nullopt;
      case key::kLeft: --next.x; break;
      case key::kRight: ++next.x; break;
      case key::kUp: --next.y; break;
      case key::kDown: ++next.y; break;
      default: continue;
    }
    next = {std::clamp(next.x, 0, kColumns - 1), std::clamp(next.y, 0, kRows - 1)};
    if (ColourAt(next.x, next.y) >= 0) chosen = next;
    show();
  }
}
