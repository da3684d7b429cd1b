// The link between a line list and the list widget of the request and table screens.

#include <algorithm>

#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "screen/colour.h"
#include "screen/widgets/lista.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

// Fills a list widget with one row for each line and each of its add-ons, and turns the selected
// row back into a place in the line list. ShowInList gives every row a code built from line index
// and add-on number, and the Selected methods decode it, so the selection stays tied to the data
// and not to a row position. AddProduct and RemoveQuantity read the selection first, change the
// lines, recompute, refill the widget and then settle which row is selected. The codes hold only
// until the lines change, hence the refill after each change.
enum class RowLayout { kNarrow, kWide, kWithUnitPrice };

constexpr int kUnitPriceWidth = 42;
constexpr int kWideWidth = 30;
constexpr Colour kCancellationRow = colour::kLateRow;
constexpr int kTagUnit = 16;
constexpr int kAddonsPerLine = 256;

// The widget's width picks the columns. Only exactly 42 shows unit prices: 41 and 43 are wide, 30
// and less narrow.
RowLayout LayoutOf(const Lista& widget) {
  const int width = widget.place().width;
  if (width == kUnitPriceWidth) return RowLayout::kWithUnitPrice;
  return width > kWideWidth ? RowLayout::kWide : RowLayout::kNarrow;
}

struct EmployeeFace {
  std::string name;
  int colour = 0;
};

// An unknown code still gets a row, with the code in its name. Colour 0 means no colour, which
// AddRow may replace.
EmployeeFace FaceOf(int employee_code) {
  if (const auto employee = gtrlmemp.FindByKey(employee_code)) {
    return {employee->internal_name.substr(0, 16), employee->button_color};
  }
  return {TranslateText("Invalid>%d<", employee_code), 0};
}

// The text is empty when the main line's quantity is zero, for its add-on rows too.
std::string QuantityText(const LineData& part, double main_quantity) {
  if (!IsNonZeroAmount(main_quantity)) return {};
  const auto product = gtrlmart.FindByKey(part.product_code);
  return product ? FormatProductQuantity(part.qnt, *product) : Format("%.1f", part.qnt);
}

void AddRow(Lista& widget, const LinhaDetalhe& line, int line_index, int addon_number,
            RowLayout layout, bool employee_colours) {
  // Number 0 is the line itself; add-on n is at n - 1.
  const LineData& part = addon_number == 0 ? line.data() : line.addons[addon_number - 1];
  const bool is_addon_row = addon_number != 0;
  const bool is_menu = line.promotion != 0;
  double value = 0;
  std::string value_text;
  // A menu's first row carries the value of the menu with its components, so their rows stay blank
  // with amount 0 and nothing is counted twice. On other lines each row has its own value.
  if (!(is_menu && is_addon_row)) {
    value = is_menu ? line.NetValueWithAddons() : NetValueOf(part);
    value_text = FormatMoney(value);
  }
  EmployeeFace employee = FaceOf(part.employee_code);
  if (!employee_colours) employee.colour = 0;
  if (is_addon_row && employee.colour == 0) employee.colour = colour::kAddOnRow;
  // Comes last because it overrides both employee and add-on colours.
  if (IsCancellationOperation(part.operation) && part.relation_seq_number != 0 &&
      part.relation_seq_number == part.seq_number) {
    employee.colour = kCancellationRow;
  }
  const std::string quantity = QuantityText(part, line.qnt);
  const std::string description = (is_addon_row ? " " : "") + part.description;
  std::string text;
  switch (layout) {
    case RowLayout::kWide:
      // Keeps the last five digits, padded to at least four: 123456 gives 23456 and 100007 gives
      // 0007.
      text = Format("%04d\t%s\t%s\t%s\t%s\t%s", part.order_code % 100000, description, quantity,
                    value_text, part.operation_time, employee.name);
      break;
    case RowLayout::kWithUnitPrice:
      text = Format("%04d\t%s\t%s\t%s\t%s", part.order_code % 100000, description, quantity,
                    FormatMoney(part.base_price), value_text);
      break;
    case RowLayout::kNarrow:
      text = Format(is_addon_row ? " %s %s" : "%s %s", quantity, part.description);
      break;
  }
  widget.AddItem({.text = text,
                  .code = LineRowTag(line_index, addon_number),
                  .amount = value,
                  .colour = ColourToPaletteIndex(employee.colour)});
}

}  // namespace

void ListaDetalhe::ShowInList(Lista* widget, bool employee_colours, bool hide_marked) const {
  if (!widget) return;
  const ListPosition position = widget->SavePosition();
  widget->Clear();
  const RowLayout layout = LayoutOf(*widget);
  // The index counts hidden lines too, so a row's code still leads to the right line when some are
  // skipped.
  for (int index = 0; index < size(); ++index) {
    const LinhaDetalhe& line = lines[index];
    if (hide_marked && line.hidden != 0) continue;
    for (int addon = 0; addon <= static_cast<int>(line.addons.size()); ++addon) {
      AddRow(*widget, line, index, addon, layout, employee_colours);
    }
  }
  widget->RestorePosition(position);
}

std::optional<int> ListaDetalhe::SelectedLine(const Lista* widget) const {
  // Negative codes belong to no line.
  if (!widget || widget->empty() || widget->SelectedCode() < 0) return std::nullopt;
  const auto index = static_cast<int>(widget->SelectedCode() / (kTagUnit * kAddonsPerLine));
  return index < size() ? std::optional(index) : std::nullopt;
}

// Returns 0 both for a line's own row and for no selection, so ask SelectedLine first.
int ListaDetalhe::SelectedAddonNumber(const Lista* widget) const {
  if (!widget || widget->empty() || widget->SelectedCode() < 0) return 0;
  return static_cast<int>(widget->SelectedCode() / kTagUnit % kAddonsPerLine);
}

// The pointer leads into the line list or its add-ons; adding or removing entries there can
// invalidate it.
LineData* ListaDetalhe::SelectedPart(const Lista* widget) {
  const auto index = SelectedLine(widget);
  if (!index) return nullptr;
  LinhaDetalhe& line = lines[*index];
  const int addon = SelectedAddonNumber(widget);
  if (addon == 0) return &line;
  return addon <= static_cast<int>(line.addons.size()) ? &line.addons[addon - 1] : nullptr;
}

// Selects the add-on numbered addon_limit, or the last one if there are fewer; a limit of 0
// selects the line itself.
void ListaDetalhe::SetListItemTag(Lista* widget, int line_index, int addon_limit) const {
  if (!widget || line_index < 0 || line_index >= size()) return;
  const int addons = static_cast<int>(lines[line_index].addons.size());
  widget->SelectCode(LineRowTag(line_index, std::min(addons, addon_limit)));
}

std::optional<int> ListaDetalhe::AddProduct(int product_code, double quantity, double unit_price,
                                            int employee_code, Lista* widget, const Mesa* table,
                                            bool merge, const std::string* description) {
  const auto product = gtrlmart.FindByKey(product_code);
  if (!product) return std::nullopt;
  if (!IsNonZeroAmount(quantity) && product->accounting_type == 0) quantity = 1.0;
  const bool colours = table && table->Area().mloc_celm;
  const auto selected = SelectedLine(widget);

  if (product->product_type == ProductType::kAddOn) {
    if (!selected) return std::nullopt;
    int position = SelectedAddonNumber(widget);
    // The selected line is returned even if AddAddon refuses, so the result does not tell whether
    // anything was added.
    if (lines[*selected].AddAddon(product_code, quantity, unit_price, employee_code, table, false,
                                  &position)) {
      Recompute();
      ShowInList(widget, colours, false);
      if (widget) widget->SelectCode(LineRowTag(*selected, position));
    }
    return selected;
  }

  LinhaDetalhe line =
      LinhaDetalhe::CreateForProduct(product_code, quantity, unit_price, employee_code);
  if (description) line.description = description->substr(0, kDescriptionSize - 1);
  if (selected) line.operation = lines[*selected].operation;
  // A macro number, 0 included, replaces the operation taken from the selected line.
  if (const int macro = line.MacroNumber(); macro >= 0) line.operation = macro << kMacroShift;

  if (merge) {
    std::optional<int> absorbing;
    // The selected line has first claim; the others are tried in list order only if it does not
    // absorb the new one.
    if (selected && lines[*selected].MergeIfEqual(line, {})) absorbing = selected;
    for (int index = 0; !absorbing && index < size(); ++index) {
      if (lines[index].MergeIfEqual(line, {})) {
        absorbing = index;
        Recompute();
        ShowInList(widget, colours, false);
        SetListItemTag(widget, index, 0);
        return index;
      }
    }
    if (absorbing) {
      Recompute();
      ShowInList(widget, colours, false);
      return absorbing;
    }
  }
  AppendAndRecompute(std::move(line));
  ShowInList(widget, colours, false);
  SetListItemTag(widget, size() - 1, 0);
  return size() - 1;
}

std::optional<int> ListaDetalhe::RemoveQuantity(Lista* widget, double quantity,
                                                bool free_component) {
  const auto selected = SelectedLine(widget);
  // Also ends the call for a null widget, which the code below relies on.
  if (!selected) return std::nullopt;
  int index = *selected;
  int addon = SelectedAddonNumber(widget);
  LinhaDetalhe& line = lines[index];
  bool line_left = true;
  // An add-on leaves by itself, whatever the quantity, unless it sits on a menu and free_component
  // is false; then the whole menu shrinks.
  if (addon != 0 && (line.promotion == 0 || free_component)) {
    line.RemoveAddonUnit(addon);
  } else {
    line.qnt -= quantity;
    if (line.promotion != 0) {
      for (LineData& component : line.addons) {
        // Components shrink with the menu, while extras with promotion 0 keep their quantity.
        if (component.promotion != 0) component.qnt -= quantity;
      }
      std::erase_if(line.addons, [](const LineData& component) {
        return component.promotion != 0 && component.qnt < 1e-6;
      });
    }
    // The tolerance catches remainders of floating-point subtraction. After the erase the
    // reference to the line must not be used.
    if (line.qnt < 1e-6) {
      lines.erase(lines.begin() + index);
      line_left = false;
    }
  }
  Recompute();
  ShowInList(widget, false, false);
  // The same row, or the nearest before it.
  while (index >= 0 && widget->IndexOfCode(LineRowTag(index, addon)) < 0) {
    if (addon > 0) {
      --addon;
    } else if (--index >= 0 && index < size()) {
      addon = static_cast<int>(lines[index].addons.size());
    }
  }
  if (index >= 0) widget->SelectCode(LineRowTag(index, addon));
  // An empty result means either no selection or that the line is gone.
  if (!line_left) return std::nullopt;
  return *selected;
}
