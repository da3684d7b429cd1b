#pragma once

// The list widget that shows a line list on the request and table screens: a row for each line and
// each of its add-ons, tagged with both, so that the row a touch selects reads back as a LineRow.
// Every function takes an absent widget, and does nothing with it.

#include <cstdint>
#include <optional>
#include <string>

#include "service/lines/lista_detalhe.h"

class Lista;
struct Mesa;

// A row's tag in a list widget: (line index x 256 + add-on number) x 16, 0 for the line's own row.
constexpr std::int64_t LineRowTag(int line_index, int addon_number) {
  return (static_cast<std::int64_t>(line_index) * 256 + addon_number) * 16;
}

// Fills the widget with the rows of the lines. It keeps its place: the same row, else the same
// index.
void ShowLinesInList(Lista* widget, const ListaDetalhe& lines, bool employee_colours,
                     bool hide_marked);
// The table's lines, in its employees' colours where its area shows them.
void ShowTableLines(Lista* widget, const Mesa& table, bool hide_marked);
// The row selected in the widget, when it is one of the lines'.
LineSelection SelectedLineRow(const Lista* widget, const ListaDetalhe& lines);
// Nothing for no row, or one that the widget does not show.
void SelectLineRow(Lista* widget, const LineSelection& row);
// The place of the selected row among the widget's rows; -1 for none.
int SelectedPlace(const Lista* widget);
// Shows the table's lines and selects the row at the place, when there is one.
void ShowTableLinesAt(Lista* widget, const Mesa& table, int place);

// ListaDetalhe::AddProduct on the row selected in the widget, shown in it afterwards.
std::optional<int> AddProductInList(Lista* widget, ListaDetalhe& lines, int product_code,
                                    double quantity, double unit_price, int employee_code,
                                    const Mesa* table, bool merge,
                                    const std::string* description = nullptr);
// ListaDetalhe::RemoveQuantity on the row selected in the widget, shown in it afterwards without
// the employees' colours.
std::optional<int> RemoveQuantityInList(Lista* widget, ListaDetalhe& lines, double quantity,
                                        bool free_component);
