/*
 * Fills a list widget from a line list and turns the widget's selection back into a line and
 * add-on. The link is the tag that AddRow stores as each row's code and SelectedLineRow takes
 * apart again, so the widget must still show the current lines when a selection is read. The
 * functions that change lines therefore read the selection first, change the lines, refill the
 * widget and select a row last.
 */
#include "service/request/line_list_screen.h"

#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "screen/colour.h"
#include "screen/widgets/lista.h"
#include "service/tables/mesa.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

enum class RowLayout { kNarrow, kWide, kWithUnitPrice };

constexpr int kUnitPriceWidth = 42;
constexpr int kWideWidth = 30;
constexpr Colour kCancellationRow = colour::kLateRow;
// These two factors must stay equal to the 16 and 256 in LineRowTag, or selections read back as
// the wrong row.
constexpr int kTagUnit = 16;
constexpr int kAddonsPerLine = 256;

// The width alone picks the columns: exactly 42 gives the unit price, any other width above 30 the
// wide layout. So 41 and 43 are wide, and 30 is narrow.
RowLayout LayoutOf(const Lista& widget) {
  const int width = widget.place().width;
  if (width == kUnitPriceWidth) return RowLayout::kWithUnitPrice;
  return width > kWideWidth ? RowLayout::kWide : RowLayout::kNarrow;
}

struct EmployeeFace {
  std::string name;
  int colour = 0;
};

// An unknown employee still gets a row, with the code in place of the name and colour 0, which
// AddRow takes as no colour.
EmployeeFace FaceOf(int employee_code) {
  if (const auto employee = gtrlmemp.FindByKey(employee_code)) {
    return {employee->internal_name.substr(0, 16), employee->button_color};
  }
  return {TranslateText("Invalid>%d<", employee_code), 0};
}

// The main line's quantity decides, not the part's: when it is zero, the add-ons' quantities stay
// blank too.
std::string QuantityText(const LineData& part, double main_quantity) {
  if (!IsNonZeroAmount(main_quantity)) return {};
  const auto product = gtrlmart.FindByKey(part.product_code);
  return product ? FormatProductQuantity(part.qnt, *product) : Format("%.1f", part.qnt);
}

void AddRow(Lista& widget, const LinhaDetalhe& line, int line_index, int addon_number,
            RowLayout layout, bool employee_colours) {
  // Add-on numbers count from 1, as 0 is the line itself: number 2 reads addons[1].
  const LineData& part = addon_number == 0 ? line.data() : line.addons[addon_number - 1];
  const bool is_addon_row = addon_number != 0;
  const bool is_menu = line.promotion != 0;
  double value = 0;
  std::string value_text;
  if (!(is_menu && is_addon_row)) {
    value = is_menu ? line.NetValueWithAddons() : NetValueOf(part);
    value_text = FormatMoney(value);
  }
  EmployeeFace employee = FaceOf(part.employee_code);
  // Colours apply in rising priority: the employee's, then the add-on colour where none is set,
  // then the cancellation colour over either.
  if (!employee_colours) employee.colour = 0;
  if (is_addon_row && employee.colour == 0) employee.colour = colour::kAddOnRow;
  // A cancellation is marked when it relates to its own sequence number. The test for 0 keeps out
  // rows where both numbers are unset and so equal.
  if (IsCancellationOperation(part.operation) && part.relation_seq_number != 0 &&
      part.relation_seq_number == part.seq_number) {
    employee.colour = kCancellationRow;
  }
  const std::string quantity = QuantityText(part, line.qnt);
  const std::string description = (is_addon_row ? " " : "") + part.description;
  std::string text;
  switch (layout) {
    case RowLayout::kWide:
      // The order code is cut to its last five digits and padded to four: 1234567 shows as 34567,
      // and 42 as 0042.
      text = Format("%04d\t%s\t%s\t%s\t%s\t%s", part.order_code % 100000, description, quantity,
                    value_text, part.operation_time, employee.name);
      break;
    case RowLayout::kWithUnitPrice:
      text = Format("%04d\t%s\t%s\t%s\t%s", part.order_code % 100000, description, quantity,
                    FormatMoney(part.base_price), value_text);
      break;
    case RowLayout::kNarrow:
      // The indent goes before the quantity here, so this uses the part's own description, not the
      // one already indented above.
      text = Format(is_addon_row ? " %s %s" : "%s %s", quantity, part.description);
      break;
  }
  // A menu's components are priced in the menu's row: theirs show no amount.
  widget.AddItem({.text = text,
                  .code = LineRowTag(line_index, addon_number),
                  .amount = value,
                  .amount_shown = !(is_menu && is_addon_row),
                  .colour = ColourToPaletteIndex(employee.colour)});
}

}  // namespace

void ShowLinesInList(Lista* widget, const ListaDetalhe& lines, bool employee_colours,
                     bool hide_marked) {
  if (!widget) return;
  // The position must be taken before Clear empties the widget, and restored once the new rows are
  // in.
  const ListPosition position = widget->SavePosition();
  widget->Clear();
  const RowLayout layout = LayoutOf(*widget);
  for (const LineRow row : lines.Rows(hide_marked)) {
    AddRow(*widget, lines.lines[row.line], row.line, row.addon, layout, employee_colours);
  }
  widget->RestorePosition(position);
}

void ShowTableLines(Lista* widget, const Mesa& table, bool hide_marked) {
  ShowLinesInList(widget, table.lines, table.Area().mloc_celm, hide_marked);
}

LineSelection SelectedLineRow(const Lista* widget, const ListaDetalhe& lines) {
  if (!widget || widget->empty() || widget->SelectedCode() < 0) return std::nullopt;
  const CommandCode code = widget->SelectedCode();
  const auto index = static_cast<int>(code / (kTagUnit * kAddonsPerLine));
  if (index >= lines.size()) return std::nullopt;
  return LineRow{index, static_cast<int>(code / kTagUnit % kAddonsPerLine)};
}

void SelectLineRow(Lista* widget, const LineSelection& row) {
  if (widget && row) widget->SelectCode(LineRowTag(row->line, row->addon));
}

int SelectedPlace(const Lista* widget) { return widget ? widget->selected_index() : -1; }

void ShowTableLinesAt(Lista* widget, const Mesa& table, int place) {
  if (!widget) return;
  ShowTableLines(widget, table, false);
  // Selects by place, not by tag. A place of -1, as SelectedPlace gives for no selection, leaves
  // the position that the refill restored.
  if (place >= 0) widget->SelectIndex(place);
}

std::optional<int> AddProductInList(Lista* widget, ListaDetalhe& lines, int product_code,
                                    double quantity, double unit_price, int employee_code,
                                    const Mesa* table, bool merge, const std::string* description) {
  // Without a widget the selection is empty, but the product is still passed on to the lines. The
  // widget is redrawn only if the add succeeds.
  LineSelection selection = SelectedLineRow(widget, lines);
  const std::optional<int> added = lines.AddProduct(
      product_code, quantity, unit_price, employee_code, selection, table, merge, description);
  if (added) {
    ShowLinesInList(widget, lines, table && table->Area().mloc_celm, false);
    SelectLineRow(widget, selection);
  }
  return added;
}

std::optional<int> RemoveQuantityInList(Lista* widget, ListaDetalhe& lines, double quantity,
                                        bool free_component) {
  LineSelection selection = SelectedLineRow(widget, lines);
  // Nothing is removed without a selected row, hence never with an absent widget.
  if (!selection) return std::nullopt;
  const std::optional<int> left = lines.RemoveQuantity(selection, quantity, free_component);
  ShowLinesInList(widget, lines, false, false);
  SelectLineRow(widget, selection);
  return left;
}
