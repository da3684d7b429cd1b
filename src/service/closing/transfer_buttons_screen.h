#pragma once

// The four buttons between two line lists, one under the other, with the quantity field under
// them: all to the right, the selected quantity to the right, back to the left, all back. Each
// screen that moves lines shows them alike and answers their commands 1 to 4 with Transfer.

#include <array>
#include <optional>
#include <string_view>

#include "screen/widgets/botao.h"
#include "screen/widgets/text_box.h"

class Lista;
class Window;
struct Mesa;

class TransferButtons {
 public:
  // The buttons are 6 wide and `height` high from `corner` down, a row apart; the field, "Qty" or
  // "Qt.", is under them unless it is given a place of its own.
  TransferButtons(Window& window, CellPoint corner, std::string_view quantity_caption = "Qty",
                  int height = 6, std::optional<CellSpan> quantity_place = std::nullopt);

  // Moves as the command asks, then sets the quantity back to 1. False for another command.
  bool Transfer(CommandCode command, Lista* left_widget, Lista* right_widget, Mesa& left,
                Mesa& right, bool repeat = false);

  TextBox& quantity() { return quantity_; }
  void SetQuantity(double quantity);

 private:
  std::array<Botao, 4> buttons_;
  TextBox quantity_;
};
