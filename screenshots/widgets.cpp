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

namespace {

void Lists() {
  const bool portrait = GridColumns() < GridRows();
  Window window({0, 0, portrait ? 58 : 71, portrait ? 69 : 56}, "Lists");
  Lista lines(window, {1, 1, 40, 30}, "Qty\tProduct\tZone");
  lines.SetColumns({{0, Justify::kLeft}, {40, Justify::kLeft}, {200, Justify::kLeft}});
  lines.SetStyle(ListStyle::kAmounts);
  lines.AddItem({.text = "2\tCoffee\tBar", .code = 1, .amount = 1.6});
  lines.AddItem({.text = "1\tGrilled sea bream\tKitchen", .code = 2, .amount = 14.5});
  lines.AddItem({.text = "1\tExtra lemon\tKitchen", .code = 3, .amount = 0.3,
                 .colour = colour::kAddOnRow, .indent = 1});
  lines.AddItem({.text = "1\tHouse wine\tBar", .code = 4, .amount = 9,
                 .colour = colour::kCancelledRow});
  lines.AddItem({.text = "3\tWater\tBar", .code = 5, .amount = 3.6, .colour = colour::kDueRow});
  lines.AddItem({.text = "1\t" + GlyphText(Icon::kDelivery) + "Delivery\t", .code = 6,
                 .amount = 2.5});
  for (int i = 0; i < 30; ++i) {
    lines.AddItem({.text = "1\tDessert of the day " + std::to_string(i + 1) + "\tKitchen",
                   .code = 10 + i, .amount = 4.2});
  }
  lines.SelectIndex(1);
  Lista marks(window, {portrait ? 1 : 43, portrait ? 33 : 1, 27, 20}, "Employees");
  Botao mark(window, {portrait ? 30 : 43, portrait ? 54 : 22, 10, 6}, "Mark", 7,
             {Icon::kMarkAll});
  for (const char* name : {"Ana", "Bruno", "Carla", "Duarte", "Eva"}) marks.AddItem(name, name[0]);
  marks.AttachMarkButton(mark);
  marks.SetMarked(1, true);
  marks.SetMarked(3, true);
  Lista rate(window, {portrait ? 30 : 43, portrait ? 61 : 30, 27, 6}, "Tax rate");
  rate.AddItem("Normal 23%", 1);
  rate.AddItem("Reduced 6%", 2);
  window.Run();
}

const Screenshot kLists("widgets-lists", Lists);

}  // namespace
