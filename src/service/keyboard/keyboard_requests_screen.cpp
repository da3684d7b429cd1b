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
#include "service/tables/mesa.h"

namespace {

constexpr Colour kHintColour = 255;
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
    if (key == key::kNone) continue;
    line +=
        Format("%s%s %s", line.empty() ? "" : "   ", FormatKeyName(key), TranslateText(hint.text));
  }
  return line;
}

}  // namespace

void KeyboardRequestsScreen(int employee_code) {
  // The table's column narrows on a screen turned to portrait.
  const int side = std::clamp(GridColumns() - 2 - kSideColumn, 12, 20);
  Window window({0, 0, kSideColumn + side, 56}, "Requests by Keyboard");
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

  KeyboardRequest request({.lines = &lines,
                           .consumption = &consumption,
                           .table = &table,
                           .table_name = &table_name,
                           .employee = &employee,
                           .request_total = &request_total,
                           .table_total = &table_total,
                           .quantity = &quantity,
                           .price = &price,
                           .entry = &entry});
  request.Start(employee_code);
  for (;;) {
    ClearCardRead();
    window.Run({.exitable = true, .pass = PassMode::kAllKeys});
    if (CardReadReady() && CardReadKind() == CardKind::kBarCode) {
      const std::string code = CardReadText();
      ClearCardRead();
      request.HandleBarCode(code);
    }
    if (!ExitRequested() && KeyWaiting()) request.HandleKey(GetKey());
    if (ExitRequested()) {
      if (request.request().empty()) break;
      ShowErrorDialog(ErrorType::kAccess, "There are products left.");
      ClearExitRequest();
    }
  }
  request.Finish();
}
