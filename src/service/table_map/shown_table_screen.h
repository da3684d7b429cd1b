#pragma once

// A table as the screens show it: its button on a map, and its lines and total beside a request
// or in its detail, each kept up to date by a watch of its record while it is shown.

#include <optional>

#include "service/tables/mesa_watch.h"

class Botao;
class Lista;
class TextBox;
struct TableFace;

// The face on the button: its look, font, caption and whether it is enabled.
void ShowTableFace(Botao& button, const TableFace& face);
// The button shows the table as the employee (-1 for any) would press it, while the watch lives.
[[nodiscard]] MesaWatch WatchTableButton(Botao& button, int table_number, int employee_code);

// The lines of a table in a list and its total in a box; either may be absent. A table left is
// taken off both: the list is emptied and the box cleared.
class ShownTable {
 public:
  ShownTable(Lista* lines, TextBox* total) : lines_(lines), total_(total) {}
  ShownTable(const ShownTable&) = delete;
  ShownTable& operator=(const ShownTable&) = delete;
  ~ShownTable() { Leave(); }

  // Leaves the table shown, then shows this one, from now on as its record changes.
  void Show(int table_number);
  void Leave();

 private:
  Lista* lines_;
  TextBox* total_;
  std::optional<MesaWatch> watch_;
};
