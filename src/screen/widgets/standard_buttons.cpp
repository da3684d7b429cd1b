/*
 * Builds the OK, Cancel and Help buttons, and sets the three of them out from one corner as a
 * column or a row. Slot turns a position in the set into cells, so leaving out Help only changes
 * the numbers that the constructor passes to it.
 */
#include "screen/widgets/standard_buttons.h"

#include "screen/window.h"

namespace {

constexpr int kWidth = 10;
constexpr int kHeight = 6;
constexpr int kRowStep = 7;
constexpr int kColumnStep = 11;

CellRect At(CellPoint corner) { return {corner.x, corner.y, kWidth, kHeight}; }

// Where the n-th button of the set goes, counting those that are there.
CellPoint Slot(CellPoint corner, ButtonLayout layout, int n) {
  if (layout == ButtonLayout::kColumn) return {corner.x, corner.y + n * kRowStep};
  return {corner.x + n * kColumnStep, corner.y};
}

}  // namespace

OkButton::OkButton(ParentWindow parent, CellPoint corner, CommandCode code)
    : Botao(parent, At(corner), "OK", code, {Icon::kOk}, key::kEnter) {}

CancelButton::CancelButton(ParentWindow parent, CellPoint corner, CommandCode code)
    : Botao(parent, At(corner), "Cancel", code, {Icon::kCancel}, key::kEscape) {}

HelpButton::HelpButton(ParentWindow parent, CellPoint corner, CommandCode code)
    : Botao(parent, At(corner), "Help", code, {Icon::kHelp}, key::kF1) {}

// In a row Help comes first, so its presence pushes the others along: with a help code the slots
// are Help 0, Cancel 1, OK 2, without one Cancel 0, OK 1. The help member exists either way, but
// gets a null parent when it has no code.
StandardButtons::StandardButtons(Window& window, CellPoint corner, CommandCode ok_code,
                                 CommandCode cancel_code, CommandCode help_code,
                                 ButtonLayout layout)
    : ok(window,
         Slot(corner, layout, layout == ButtonLayout::kColumn ? 0 : 1 + (help_code != kNoCommand)),
         ok_code),
      cancel(window,
             Slot(corner, layout, layout == ButtonLayout::kColumn ? 1 : help_code != kNoCommand),
             cancel_code),
      help(help_code == kNoCommand ? ParentWindow(nullptr) : ParentWindow(window),
           Slot(corner, layout, layout == ButtonLayout::kColumn ? 2 : 0), help_code) {}
