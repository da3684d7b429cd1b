/*
 * Puts four arrow buttons and a quantity field between two line lists and carries out the moves
 * they ask for. A screen's loop passes its command to Transfer, which reads the selection in both
 * lists, lets Mesa::TransferLines change the two tables and redraws the lists if lines moved. The
 * quantity serves one move: it is read for that command and then goes back to 1.
 */
#include "service/closing/transfer_buttons_screen.h"

#include "screen/window.h"
#include "service/closing/line_transfer.h"
#include "service/request/line_list_screen.h"
#include "service/tables/mesa.h"
#include "shop/terminal_keys.h"

namespace {

constexpr Colour kArrowColour = 255;

// The command code is row + 1, so rows 0 to 3 give codes 1 to 4. With height 6 the buttons start
// 0, 7, 14 and 21 below the corner, and the quantity field's default place is the next step, 28.
Botao Arrow(Window& window, CellPoint corner, int height, int row, Icon icon, KeyCode hotkey) {
  return Botao(window, {corner.x, corner.y + row * (height + 1), 6, height}, "", row + 1,
               ButtonFace{icon, kArrowColour}, hotkey);
}

TransferSelection SelectionOf(const Lista* widget, const Mesa& table) {
  return {.row = SelectedLineRow(widget, table.lines), .place = SelectedPlace(widget)};
}

}  // namespace

TransferButtons::TransferButtons(Window& window, CellPoint corner,
                                 std::string_view quantity_caption, int height,
                                 std::optional<CellSpan> quantity_place)
    : buttons_{Arrow(window, corner, height, 0, Icon::kAllRight, key::kCtrl + key::kRight),
               Arrow(window, corner, height, 1, Icon::kRight,
                     GetTerminalKeyForFunction(KeyFunction::kProduct)),
               Arrow(window, corner, height, 2, Icon::kLeft,
                     GetTerminalKeyForFunction(KeyFunction::kClearLine)),
               Arrow(window, corner, height, 3, Icon::kAllLeft, key::kCtrl + key::kLeft)},
      quantity_(window, quantity_place.value_or(CellSpan{corner.x, corner.y + 4 * (height + 1), 6}),
                quantity_caption,
                TextBoxOptions{.format = FieldFormat::kNumber,
                               .hotkey = GetTerminalKeyForFunction(KeyFunction::kQuantity),
                               .max_length = 3,
                               .decimals = 3,
                               .text = "1"}) {}

void TransferButtons::SetQuantity(double quantity) { quantity_.SetNumber(quantity, 3); }

bool TransferButtons::Transfer(CommandCode command, Lista* left_widget, Lista* right_widget,
                               Mesa& left, Mesa& right, bool repeat) {
  const auto kind = TransferKindOfCommand(command);
  if (!kind) return false;
  // Taken before the move, while the selected rows still refer to the lines as the lists show
  // them.
  TransferSelections selections{.left = SelectionOf(left_widget, left),
                                .right = SelectionOf(right_widget, right)};
  Mesa::TransferLines(*kind, selections, left, right, quantity_.GetNumber(), repeat);
  // The places are read back from the selections after the move; without a move both lists stay as
  // drawn.
  if (selections.moved) {
    ShowTableLinesAt(left_widget, left, selections.left.place);
    ShowTableLinesAt(right_widget, right, selections.right.place);
  }
  quantity_.SetText("1");
  return true;
}
