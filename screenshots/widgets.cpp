// Every widget in its states, to judge the look at each screen size.

#include <cmath>

#include "core/format.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/widgets.h"
#include "screen/widgets/chart.h"
#include "screen/widgets/grid.h"
#include "screen/widgets/keyboard.h"
#include "screenshot.h"

namespace {

// Shows the buttons in their states, a product's picture, the table looks and a wrapped text. The
// widgets are locals tied to the window, so they must stay in scope until Run returns.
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
  // Buttons are 10 cells wide and one cell apart, at 1, 12, 23 and so on. The test comes after
  // each step: with a width of 71 all six fit, the last ending at 66, while with 58 the loop stops
  // after the fifth.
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
  // A product's picture, as the catalogue gives it.
  gtrl_bitmap picture(96, 64);
  // Draws the gradient one row at a time, with y * 100 / height as the percentage of the mix: 0 in
  // the first row, 50 in row 32 and 98 in the last, row 63.
  for (int y = 0; y < picture.height(); ++y) {
    picture.FillRect({0, y, picture.width(), 1},
                     Mix(Rgb::Hex(0xF4A261), Rgb::Hex(0xE76F51), y * 100 / picture.height()));
  }
  picture.FillEllipse({48, 34}, 26, 18, Rgb::Hex(0xFFF3E0));
  picture.FillEllipse({48, 34}, 12, 8, Rgb::Hex(0xF6BD60));
  Botao product(window, {56, 11, 10, 6}, "Egg tart", 7);
  // The button receives a pointer to a local. The picture is declared before the button, so it is
  // destroyed after it and the pointer holds for the button's whole life.
  product.SetImage(&picture);
  // On a narrow window column 56 would run past the edge, so the button moves below the row of
  // tables, where it ends at column 55.
  if (56 + 10 > window.width()) product.SetGeometry({45, 28, 10, 6});

  Texto tables(window, {1, 18}, "Tables", {.font = FontSize::kNormal});
  const TableLook kLooks[] = {TableLook::kFree, TableLook::kOpen, TableLook::kSubtotalPrinted,
                              TableLook::kReserved, TableLook::kUsedToday};
  // Pairs with kLooks by index, so both need the same order and length. The part between the two #
  // signs is the corner text and the rest is the caption.
  const char* kTableNames[] = {"#1#Free", "#2#Open", "#3#Subtotal", "#4#Reserved", "#5#Used"};
  for (int i = 0; i < 5; ++i) {
    Botao& table = window.Add<Botao>({1 + 11 * i, 21, 10, 6}, kTableNames[i], 10 + i);
    table.SetTableLook(kLooks[i]);
  }
  Texto wrapped(window, {1, 29},
                "A caption that does not fit wraps, then shrinks; it is never cut off.",
                {.font = FontSize::kSmall, .colour = colour::Cube(1, 1, 1)});
  wrapped.SetWrap(30, 4);
  // These commands repeat numbers used by buttons above. That does no harm here, because the
  // result of Run is not read.
  StandardButtons buttons(window, {1, 34}, 1, 2, 3, ButtonLayout::kRow);
  window.Run();
}

const Screenshot kButtons("widgets-buttons", ButtonsAndLabels);

}  // namespace

namespace {

void Lists() {
  const bool portrait = GridColumns() < GridRows();
  Window window({0, 0, portrait ? 58 : 71, portrait ? 69 : 56}, "Lists");
  // The tabs divide the heading into three columns, and each line's text needs the same two tabs
  // to fall into them.
  Lista lines(window, {1, 1, 40, 30}, "Qty\tProduct\tZone");
  lines.SetColumns({{0, Justify::kLeft}, {40, Justify::kLeft}, {200, Justify::kLeft}});
  lines.SetStyle(ListStyle::kAmounts);
  lines.AddItem({.text = "2\tCoffee\tBar", .code = 1, .amount = 1.6});
  lines.AddItem({.text = "1\tGrilled sea bream\tKitchen", .code = 2, .amount = 14.5});
  // Indented under the line above it, as an addition to that dish.
  lines.AddItem({.text = "1\tExtra lemon\tKitchen", .code = 3, .amount = 0.3,
                 .colour = colour::kAddOnRow, .indent = 1});
  lines.AddItem({.text = "1\tHouse wine\tBar", .code = 4, .amount = 9,
                 .colour = colour::kCancelledRow});
  lines.AddItem({.text = "3\tWater\tBar", .code = 5, .amount = 3.6, .colour = colour::kDueRow});
  // The text ends with a tab, so the zone column is present but empty.
  lines.AddItem({.text = "1\t" + GlyphMark(Icon::kDelivery) + "Delivery\t", .code = 6,
                 .amount = 2.5});
  // Brings the list to 36 lines, in a box 30 cells high. Codes run from 10 to 39 and so stay clear
  // of 1 to 6 above.
  for (int i = 0; i < 30; ++i) {
    lines.AddItem({.text = "1\tDessert of the day " + std::to_string(i + 1) + "\tKitchen",
                   .code = 10 + i, .amount = 4.2});
  }
  lines.SelectIndex(1);
  // Beside the first list on a wide screen, from column 43, and under it on a tall one, from row
  // 33.
  Lista marks(window, {portrait ? 1 : 43, portrait ? 33 : 1, 27, 20}, "Employees");
  Botao mark(window, {portrait ? 30 : 43, portrait ? 54 : 22, 10, 6}, "Mark", 7,
             {Icon::kMarkAll});
  // The code of each item is the character value of its first letter, 65 for an A. The five
  // initials differ, so the codes do too; another name with a repeated initial would share a code.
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

namespace {

// The size in cells of a window for the whole screen: 58 by 69 on a tall grid, 71 by 56 otherwise.
// The comparison is strict, so a square grid counts as wide.
CellRect FullClient() {
  const bool portrait = GridColumns() < GridRows();
  return {0, 0, portrait ? 58 : 71, portrait ? 69 : 56};
}

void Forms() {
  Window window(FullClient(), "Fields and boxes");
  // Beside the form on a wide screen, under it on a tall one.
  const bool portrait = GridColumns() < GridRows();
  // The corner from which the second group is placed. The panel ends at column 35 and row 34, so
  // the group starts just past it, to the right or below.
  const int x = portrait ? 1 : 37;
  const int y = portrait ? 35 : 0;
  Relevo panel(window, {1, 1, 34, 33});
  TextBox name(window, {2, 2, 32}, "Name", {.text = "Maria Albuquerque"});
  TextBox price(window, {2, 8, 15}, "Price", {.format = FieldFormat::kAmount});
  price.SetNumber(12.5);
  TextBox day(window, {19, 8, 15}, "Day", {.format = FieldFormat::kDate});
  // A fixed date, handed over as a day number, keeps the picture the same from one day to the
  // next.
  day.SetInt(DateToDayNumber({.year = 2026, .month = 3, .day = 14}));
  TextBox code(window, {2, 14, 32}, "Password", {.masked = true, .text = "1234"});
  TextBox wrong(window, {2, 20, 32}, "Tax number", {.text = "12345"});
  // The colour of a wrong entry is set by hand; no check of the number runs here.
  wrong.SetColour(colour::kInvalidField);
  TextBox total(window, {2, 27, 32}, "Total",
                {.format = FieldFormat::kAmount, .editable = false, .caption_width = 10});
  total.SetNumber(48.7);
  CheckBox receipts(window, {x, y + 2, 28}, "Print receipts", 1);
  receipts.SetChecked(true);
  CheckBox drawer(window, {x, y + 6, 28}, "Open the drawer", 2);
  CheckBox locked(window, {x, y + 10, 28}, "Locked option", 3);
  locked.Disable();
  Bar copying(window, {x, y + 14, 28}, "Copying the day", 100);
  copying.SetValue(64);
  for (int i = 0; i < 4; ++i) {
    // The loop number varies the three parts of the colour: 0, 5, 2 for the first box and 3, 2, 2
    // for the last.
    window.Add<ColorBox>({x + 7 * i, y + 21}, colour::Cube(i, 5 - i, 2 + (i % 3)));
  }
  Memo memo(window, {portrait ? 30 : x, portrait ? y + 2 : 28, 28, portrait ? 25 : 14}, "Notes");
  memo.SetText(
      "Table 12 asked for the bill to be split in three.\nNo nuts in the dessert for the guest "
      "by the window.");
  // Someone who works by the keyboard sees where the focus is.
  PostKey(key::kTab);
  // The Tab posted above is already waiting when Run starts, so it is taken before the screen has
  // to wait for input and the picture shows its effect.
  window.Run();
}

const Screenshot kForms("widgets-forms", Forms);

void Charts() {
  Window window(FullClient(), "Sales today");
  Chart chart(window, {1, 1, window.width() - 2, 26}, "Sales by hour");
  chart.SetGridStyle(3, 0);
  chart.SetTextStyle(256 + 0, FontSize::kSmall);
  chart.SetTickStyle(0, 2);
  // The reference to this series is still used after the second one is added, so the chart has to
  // keep a series in place when it gains another.
  ChartSeries& sales = *chart.AddSeries({.style = ChartStyle::kGradientBars,
                                         .show_values = true,
                                         .formatter = FormatChartAmount});
  ChartSeries& last_week = *chart.AddSeries({.style = ChartStyle::kBars});
  // One value for each hour, so there must be 24 of them. The peaks are 720 at 13h and 810 at 20h.
  const double kSales[] = {0, 0, 0, 0, 0, 0, 0, 40, 120, 180, 210, 260, 640, 720, 380, 150,
                           130, 170, 260, 590, 810, 620, 300, 90};
  for (int hour = 0; hour < 24; ++hour) {
    sales.AddPoint(Format("%02dh", hour), true, kSales[hour]);
    // Derived from today's figure so that the two series differ: 13h gives 720 * 0.8 + 20 = 596.
    // An hour without sales can still have a bar, such as 40 at 02h.
    last_week.AddPoint(Format("%02dh", hour), true, kSales[hour] * 0.8 + 20 * (hour % 3));
  }
  Chart minutes(window, {1, 28, window.width() - 2, 26}, "Covers by minute");
  ChartSeries& covers = *minutes.AddSeries({.style = ChartStyle::kLines});
  for (int minute = 0; minute < Chart::kMaxPoints; ++minute) {
    const double hour = minute / 60.0;
    // Two bell curves added together: about 40 covers at 13:00 and about 60 at 20:30. The flag is
    // set every 180 minutes, which falls on a full hour, so a label with fixed zeros for the
    // minutes is right there.
    covers.AddPoint(Format("%02d:00", minute / 60), minute % 180 == 0,
                    40 * std::exp(-(hour - 13) * (hour - 13) / 3) +
                        60 * std::exp(-(hour - 20.5) * (hour - 20.5) / 2));
  }
  window.Run();
}

const Screenshot kCharts("widgets-chart", Charts);

void KeyboardAndGrid() {
  Window window(FullClient(), "Keys and cells");
  const bool portrait = GridColumns() < GridRows();
  TextBox typed(window, {1, 1, 40}, "Name", {.text = "Cafe"});
  Keyboard keys(window, {1, 8, portrait ? 56 : 50, 22});
  // On a wide screen the pad stands beside the keyboard and the grid below both; on a tall one the
  // pad goes under the keyboard, with the grid at its right.
  Keyboard pad(window, {portrait ? 1 : 53, portrait ? 31 : 8, 16, 22}, KeyboardLayout::kNumberPad);
  Grid grid(window, {portrait ? 19 : 1, portrait ? 31 : 32, portrait ? 38 : 68, 22}, "Stock");
  // One heading row and eleven products. The product loop reads kProducts[r - 1], so the row count
  // must stay one above the length of that array.
  grid.Resize(12, 4);
  grid.SetFixedRows(1);
  const char* kHeads[] = {"Product", "Unit", "Stock", "Minimum"};
  for (int c = 0; c < 4; ++c) grid.SetCell(0, c, {.text = kHeads[c]});
  const char* kProducts[] = {"Rice", "Olive oil", "Potatoes", "Cod", "Lemons", "Milk",
                             "Coffee beans", "Flour", "Eggs", "Butter", "Sugar"};
  for (int r = 1; r < 12; ++r) {
    grid.SetCell(r, 0, {.text = kProducts[r - 1]});
    grid.SetCell(r, 1, {.text = r % 2 ? "kg" : "l"});
    // A made-up stock that jumps about: 7, 14, 21, then 28 % 23 = 5. Only rows 7 and 10 fall under
    // the minimum, with 3 and 1.
    grid.SetCell(r, 2, {.text = std::to_string(r * 7 % 23), .align = Justify::kRight,
                        .editable = true});
    // The colour falls on the minimum, not on the stock. The 5 in the text and the 5 in the test
    // are the same limit, and row 4, with exactly 5, is not marked.
    grid.SetCell(r, 3, {.text = "5", .backcolor = r * 7 % 23 < 5 ? colour::kInvalidField
                                                                 : colour::kDefault,
                        .align = Justify::kRight});
  }
  window.Run();
}

const Screenshot kKeyboard("widgets-keys-and-grid", KeyboardAndGrid);

void Dialog() {
  Window under(FullClient(), "Table 12");
  for (int i = 0; i < 12; ++i) {
    // Six to a row: i = 7 lands at column 12, row 8, with command 8.
    under.Add<Botao>({1 + (i % 6) * 11, 1 + (i / 6) * 7, 10, 6}, "Product", i + 1);
  }
  Window dialog({20, 18, 32, 14}, "Close the table?");
  Texto question(dialog, {1, 1}, "The bill of table 12 comes to 48.70.",
                 {.font = FontSize::kNormal});
  question.SetWrap(30, 5);
  StandardButtons buttons(dialog, {9, 7}, 1, 2, kNoCommand, ButtonLayout::kRow);
  // The window behind is only shown, never run, so the wait that sets the moment of the picture is
  // the dialog's. It has to be shown before Run for the dialog to appear over it.
  under.show();
  dialog.Run({.exitable = true});
}

const Screenshot kDialog("widgets-dialog", Dialog);

}  // namespace

namespace {

// Fills the window with as many tables as fit whole. At 71 by 56 cells that is 7 columns and 8
// rows, 56 tables.
void TableStates() {
  Window window(FullClient(), "Terrace");
  const TableLook kLooks[] = {TableLook::kFree, TableLook::kOpen, TableLook::kSubtotalPrinted,
                              TableLook::kReserved, TableLook::kUsedToday};
  int number = 1;
  for (int y = 1; y + 6 <= window.height(); y += 7) {
    for (int x = 1; x + 8 <= window.width(); x += 9) {
      // The number of the table, and in its corner the people at it.
      const TableLook look = kLooks[(number * 7 + number / 3) % 5];
      // Only tables with guests get a corner number, from 1 to 6. Table 1 works out as (7 + 0) % 5
      // = 2, subtotal printed, so its caption is #2#1.
      const bool seated = look == TableLook::kOpen || look == TableLook::kSubtotalPrinted;
      Botao& table = window.Add<Botao>(
          {x, y, 8, 6},
          seated ? Format("#%d#%d", number % 6 + 1, number) : std::to_string(number), number);
      table.SetTableLook(look);
      table.SetFont(FontSize::kTwoRows);
      ++number;
    }
  }
  window.Run();
}

const Screenshot kTables("widgets-tables", TableStates);

}  // namespace
