// The rows of a line list, and where its selection goes as products are added and taken off.

#include <algorithm>

#include "core/money.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"

std::vector<LineRow> ListaDetalhe::Rows(bool hide_marked) const {
  std::vector<LineRow> rows;
  for (int index = 0; index < size(); ++index) {
    const LinhaDetalhe& line = lines[index];
    if (hide_marked && line.hidden != 0) continue;
    // Row 0 is the line itself and add-ons count from 1, so the loop includes the size: a line
    // with two add-ons gives rows 0, 1 and 2. Line indexes stay those of the full list even when
    // hidden lines are left out.
    for (int addon = 0; addon <= static_cast<int>(line.addons.size()); ++addon) {
      rows.push_back({index, addon});
    }
  }
  return rows;
}

bool ListaDetalhe::HasRow(LineRow row) const {
  return row.line >= 0 && row.line < size() && row.addon >= 0 &&
         row.addon <= static_cast<int>(lines[row.line].addons.size());
}

// Gives null for a row that does not exist. The pointer leads into the list's vectors, so it must
// not be kept while lines or add-ons are added or removed.
LineData* ListaDetalhe::Part(LineRow row) {
  if (!HasRow(row)) return nullptr;
  LinhaDetalhe& line = lines[row.line];
  if (row.addon == 0) return &line;
  return &line.addons[row.addon - 1];
}

// Checks only the line; the add-on number in the selection may be out of range.
std::optional<int> ListaDetalhe::SelectedLine(const LineSelection& selection) const {
  if (!selection || selection->line < 0 || selection->line >= size()) return std::nullopt;
  return selection->line;
}

LineSelection ListaDetalhe::RowOfLine(int line_index, int addon_limit) const {
  if (line_index < 0 || line_index >= size()) return std::nullopt;
  const int addons = static_cast<int>(lines[line_index].addons.size());
  // A limit of 0 selects the line itself, and a larger one stops at the last add-on.
  return LineRow{line_index, std::min(addons, addon_limit)};
}

std::optional<int> ListaDetalhe::AddProduct(int product_code, double quantity, double unit_price,
                                            int employee_code, LineSelection& selection,
                                            const Mesa* table, bool merge,
                                            const std::string* description) {
  const auto product = gtrlmart.FindByKey(product_code);
  if (!product) return std::nullopt;
  // A quantity of zero stands for one unit, but only for products of accounting type 0.
  if (!IsNonZeroAmount(quantity) && product->accounting_type == 0) quantity = 1.0;
  const auto selected = SelectedLine(selection);

  if (product->product_type == ProductType::kAddOn) {
    if (!selected) return std::nullopt;
    // Goes in as the selected row and comes back as the row of the add-on that was added or
    // increased. If AddAddon refuses, the selection stays and the selected line is still returned.
    int position = selection->addon;
    if (lines[*selected].AddAddon(product_code, quantity, unit_price, employee_code, table, false,
                                  &position)) {
      Recompute();
      selection = LineRow{*selected, position};
    }
    return selected;
  }

  LinhaDetalhe line =
      LinhaDetalhe::CreateForProduct(product_code, quantity, unit_price, employee_code);
  if (description) line.description = description->substr(0, kDescriptionSize - 1);
  if (selected) line.operation = lines[*selected].operation;
  // Comes after the selected line's operation has been copied, so a macro number takes precedence
  // over it.
  if (const int macro = line.MacroNumber(); macro >= 0) line.operation = macro << kMacroShift;

  if (merge) {
    // Into the selected line first, which keeps its selected row; else into the first equal one.
    if (selected && lines[*selected].MergeIfEqual(line, {})) {
      Recompute();
      return selected;
    }
    for (int index = 0; index < size(); ++index) {
      if (lines[index].MergeIfEqual(line, {})) {
        Recompute();
        selection = RowOfLine(index, 0);
        return index;
      }
    }
  }
  AppendAndRecompute(std::move(line));
  selection = RowOfLine(size() - 1, 0);
  return size() - 1;
}

std::optional<int> ListaDetalhe::RemoveQuantity(LineSelection& selection, double quantity,
                                                bool free_component) {
  const auto selected = SelectedLine(selection);
  if (!selected) return std::nullopt;
  int index = *selected;
  int addon = selection->addon;
  LinhaDetalhe& line = lines[index];
  bool line_left = true;
  // On an add-on row one unit goes, whatever `quantity` says. A menu component is removed alone
  // only with `free_component`; otherwise the whole menu is reduced.
  if (addon != 0 && (line.promotion == 0 || free_component)) {
    line.RemoveAddonUnit(addon);
  } else {
    line.qnt -= quantity;
    if (line.promotion != 0) {
      for (LineData& component : line.addons) {
        // Components shrink with their menu, while add-ons without a promotion keep their
        // quantity.
        if (component.promotion != 0) component.qnt -= quantity;
      }
      std::erase_if(line.addons, [](const LineData& component) {
        return component.promotion != 0 && component.qnt < 1e-6;
      });
    }
    if (line.qnt < 1e-6) {
      // `line` refers to a removed element from here on, so `line_left` remembers the outcome.
      lines.erase(lines.begin() + index);
      line_left = false;
    }
  }
  Recompute();
  // The same row, or the nearest before it.
  while (index >= 0 && !HasRow({index, addon})) {
    if (addon > 0) {
      --addon;
    } else if (--index >= 0 && index < size()) {
      addon = static_cast<int>(lines[index].addons.size());
    }
  }
  selection = index >= 0 ? LineSelection(LineRow{index, addon}) : std::nullopt;
  // No value means that the line itself is gone, even though the selection may now be on another
  // line.
  if (!line_left) return std::nullopt;
  return *selected;
}
