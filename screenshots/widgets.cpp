// Every widget in its states, to judge the look at each screen size.

#include "screen/display.h"
#include "screen/widgets.h"
#include "screenshot.h"

namespace {

void ButtonsAndLabels() {
  const bool portrait = GridColumns() < GridRows();
  Window window({0, 0, portrait ? 58 : 71, portrait ? 69 : 56}, "Buttons and labels");
  Texto heading(window, {1, 1}, "Buttons", {.font = FontSize::kNormal});
  const struct {
    const char* caption;
    Icon icon;
  } kButtons[] = {{"Print", Icon::kPrint},       {"Request", Icon::kRequest},
                  {"Transfer", Icon::kTransfer}, {"Payment", Icon::kPayment},
                  {"Suggestions", Icon::kSuggestions}, {"Delete line", Icon::kDeleteLine}};
  int x = 1;
  for (const auto& button : kButtons) {
    window.Add<Botao>({x, 4, 10, 6}, button.caption, 1, ButtonFace{button.icon});
    x += 11;
    if (x + 10 > window.width()) break;
  }
  Botao held(window, {1, 11, 10, 6}, "Down", 2);
  held.SetDown(true);
  Botao disabled(window, {12, 11, 10, 6}, "Disabled", 3, {Icon::kDelete});
  disabled.Disable();
  Botao plain(window, {23, 11, 10, 6}, "Close\\table", 4);
  Botao coloured(window, {34, 11, 10, 6}, "Extras", 5, {Icon::kExtras, colour::Cube(1, 3, 2)});
  Botao long_caption(window, {45, 11, 10, 6}, "Cancel order lines", 6);

  Texto tables(window, {1, 18}, "Tables", {.font = FontSize::kNormal});
  const TableLook kLooks[] = {TableLook::kFree, TableLook::kOpen, TableLook::kSubtotalPrinted,
                              TableLook::kReserved, TableLook::kUsedToday};
  const char* kTableNames[] = {"#1#Free", "#2#Open", "#3#Subtotal", "#4#Reserved", "#5#Used"};
  for (int i = 0; i < 5; ++i) {
    Botao& table = window.Add<Botao>({1 + 11 * i, 21, 10, 6}, kTableNames[i], 10 + i);
    table.SetTableLook(kLooks[i]);
  }
  Texto wrapped(window, {1, 29},
                "A caption that does not fit wraps, then shrinks; it is never cut off.",
                {.font = FontSize::kSmall, .colour = colour::Cube(1, 1, 1)});
  wrapped.SetWrap(30, 4);
  StandardButtons buttons(window, {1, 34}, 1, 2, 3, ButtonLayout::kRow);
  window.Run();
}

const Screenshot kButtons("widgets-buttons", ButtonsAndLabels);

}  // namespace
