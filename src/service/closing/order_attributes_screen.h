#pragma once

// Up to three attributes of an order that the payment screen asks for, each a choice among the
// values of its parameter rows ("ATRD" defines attribute 1 to 3, "ATR1" to "ATR3" hold their
// values). Where and how each shows comes from ATRIB1 to ATRIB3: column, row, width, height and
// style (0 buttons side by side, 1 stacked, 2 a list).

#include <memory>
#include <vector>

#include "screen/grob.h"

class Botao;
class Lista;
class Window;
struct Mesa;

class OrderAttributes {
 public:
  OrderAttributes(Window& window, const Mesa& table);
  ~OrderAttributes();

  // Selects the value that the command stands for. False for another command.
  bool Press(CommandCode command);
  // The chosen value of each attribute goes to the table's opening.
  void Save(Mesa& table) const;

  // The command of a value: value x 256 + attribute x 16 + 13.
  static CommandCode CommandOf(int value, int attribute);

 private:
  struct Attribute;
  std::vector<std::unique_ptr<Attribute>> attributes_;
};
