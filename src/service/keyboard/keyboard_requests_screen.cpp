/*
 * Draws the keyboard request window and runs its loop, leaving the rules to a KeyboardRequest that
 * knows no widgets. Data goes one way through hooks: the request reports a change and the lambdas
 * here copy its values into the fields and lists. Control goes the other way: each pass of the
 * loop waits on the window, then hands the request the selected row, a bar code if one was read,
 * and at most one key. The loop ends only on an exit request made while the request holds no
 * lines.
 */
#include "service/keyboard_requests_screen.h"

#include <algorithm>

#include "core/format.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/keyboard/keyboard_request.h"
#include "service/request/line_list_screen.h"
#include "service/table_map/shown_table_screen.h"
#include "service/tables/mesa.h"

namespace {

constexpr Colour kHintColour = 255;
// Width of the request's part and also the column where the table's part starts, so the widgets on
// both sides move together with it.
constexpr int kSideColumn = 43;

struct Hint {
  KeyFunction function;
  std::string_view text;
};
constexpr Hint kFirstLineHints[] = {
    {KeyFunction::kSubtotal, "Consult"},
    {KeyFunction::kBill, "Account"},
    {KeyFunction::kTransfers, "Transfer"},
};
constexpr Hint kSecondLineHints[] = {
    {KeyFunction::kViewRegisters, "Registers"},
    {KeyFunction::kPartialPayment, "Partial Payment"},
    {KeyFunction::kDiscount, "Discount"},
};

// "F1 Help", then the key of each function that this terminal has one for.
std::string HintLine(std::string line, std::span<const Hint> hints) {
  for (const Hint& hint : hints) {
    const KeyCode key = GetTerminalKeyForFunction(hint.function);
    // A function without a key on this terminal drops out together with its text.
    if (key == key::kNone) continue;
    // The gap goes in only after earlier text, so the second line, which starts empty, has no
    // leading spaces.
    line +=
        Format("%s%s %s", line.empty() ? "" : "   ", FormatKeyName(key), TranslateText(hint.text));
  }
  return line;
}

}  // namespace

void KeyboardRequestsScreen(int employee_code) {
  // The table's column narrows on a screen turned to portrait.
  const int side = std::clamp(GridColumns() - 2 - kSideColumn, 12, 20);
  // With 60 grid columns the side is 60 - 2 - 43 = 15 and the window 58 wide; from 65 columns up
  // the side stays at 20, and from 57 down at 12.
  Window window({0, 0, kSideColumn + side, 56}, "Requests by Keyboard");
  // Each text box here is read-only: typing goes through the request, which sends back what to
  // show.
  TextBox& table =
      window.Add<TextBox>({0, 0, 13}, "Table\achair",
                          TextBoxOptions{.format = FieldFormat::kInteger, .editable = false});
  table.SetTall();
  TextBox& employee =
      window.Add<TextBox>({14, 0, 28}, "Employee", TextBoxOptions{.editable = false});
  employee.SetTall();
  Lista& lines = window.Add<Lista>(
      {0, 8, 42, 35},
      Format("%s\t%s\t%s\t%s\t%s", TranslateText("Code"), TranslateText("Product"),
             TranslateText("Qtd."), TranslateText("Unit price."), TranslateText("Total price.")));
  lines.SetColumns({{0}, {40}, {160}, {208}, {264}});
  Lista& consumption = window.Add<Lista>({kSideColumn, 0, side, 39}, "Consumption");
  consumption.SetStyle(ListStyle::kAmounts);
  TextBox& table_name =
      window.Add<TextBox>({kSideColumn, 39, side}, "", TextBoxOptions{.editable = false});
  TextBox& entry =
      window.Add<TextBox>({0, 44, 16}, "Introduction of Data", TextBoxOptions{.editable = false});
  entry.SetTall();
  TextBox& quantity = window.Add<TextBox>(
      {17, 44, 9}, "Qt",
      TextBoxOptions{
          .format = FieldFormat::kNumber, .editable = false, .caption_width = 2, .decimals = 3});
  TextBox& price = window.Add<TextBox>(
      {17, 48, 9}, "Pr",
      TextBoxOptions{.format = FieldFormat::kAmount, .editable = false, .caption_width = 2});
  TextBox& request_total =
      window.Add<TextBox>({27, 44, 15}, "Total on Request",
                          TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  request_total.SetTall();
  TextBox& table_total =
      window.Add<TextBox>({kSideColumn, 44, side}, "Total at Table",
                          TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  table_total.SetTall();
  window.Add<Texto>({1, 52}, HintLine(std::string(TranslateText("F1 Help")), kFirstLineHints),
                    TextoOptions{.font = FontSize::kSmall, .colour = kHintColour, .width = 61});
  window.Add<Texto>({1, 54}, HintLine({}, kSecondLineHints),
                    TextoOptions{.font = FontSize::kSmall, .colour = kHintColour, .width = 61});

  ShownTable shown_table(&consumption, &table_total);
  const auto show_entry = [&](const KeyboardRequest& request) {
    entry.SetText(request.typed());
    // The line being entered is dark with light text; a line being edited the reverse.
    entry.SetColour(request.new_line() ? colour::kBlack : colour::kNormalField);
  };
  const auto show = [&](const KeyboardRequest& request) {
    // Null while no table is chosen, hence the test before its area is read.
    const Mesa* current = request.table();
    ShowLinesInList(&lines, request.request(), current != nullptr && current->Area().mloc_celm,
                    false);
    // Must follow the filling of the list: the loop reads the selected row back from it after
    // every run and gives it to the request.
    SelectLineRow(&lines, request.selection());
    lines.SetScrollArrows(!request.new_line());
    request_total.SetNumber(request.request().TotalValue());
    quantity.SetNumber(request.quantity(), 3);
    price.SetNumber(request.price());
    // Zero stands for no table and shows as a blank field.
    if (request.table_number() != 0) {
      table.SetInt(request.table_number());
    } else {
      table.SetText("");
    }
    table_name.SetText(request.table_name());
    employee.SetText(request.EmployeeText());
  };
  // The hooks hold references to the widgets and to shown_table, so the request is declared after
  // them and destroyed before them. Scrolling up stops at the first row: from row 2, a move of -5
  // gives 0.
  KeyboardRequest request({
      .changed = show,
      .entry_changed = show_entry,
      .table_chosen =
          [&](int number) {
            if (number != 0) {
              shown_table.Show(number);
            } else {
              shown_table.Leave();
            }
          },
      .scroll_table =
          [&](int rows) { consumption.SetTopRow(std::max(0, consumption.TopRow() + rows)); },
  });
  request.Start(employee_code);
  for (;;) {
    // Drops a read left from the previous pass, including a card of another kind, which the code
    // below doesn't clear.
    ClearCardRead();
    window.Run({.exitable = true, .pass = PassMode::kAllKeys});
    // A row of the request touched is the line to edit.
    request.SelectRow(SelectedLineRow(&lines, request.request()));
    if (CardReadReady() && CardReadKind() == CardKind::kBarCode) {
      // Copied out first, because the read is cleared before the code is handled.
      const std::string code = CardReadText();
      ClearCardRead();
      request.HandleBarCode(code);
    }
    // A pending exit goes before a waiting key, which is then not handled in this pass.
    if (!ExitRequested() && KeyWaiting()) request.HandleKey(GetKey());
    if (ExitRequested()) {
      if (request.request().empty()) break;
      ShowErrorDialog(ErrorType::kAccess, "There are products left.");
      // Without this the exit would stay pending, so the next pass would skip its key and show the
      // error again.
      ClearExitRequest();
    }
  }
  request.Finish();
}
