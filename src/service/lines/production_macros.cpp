/*
 * Recognises a macro line by its zero base price and a matching parameter row, and rebuilds a list
 * with the group's lines behind their macro. The parameter rows are read afresh at each call of
 * either function.
 */
#include "service/lines/production_macros.h"

#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "service/lines/lista_detalhe.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

std::vector<ParamRow> MacroRows() { return gtrltprm.RowsWithKey(std::string(param::kMacro)); }

}  // namespace

// The zone is written only when a row matches; it is 0 if the row's text parses to 0 or the
// product is unknown.
int LinhaDetalhe::MacroNumber(int* zone) const {
  const LineData& line = *this;
  if (IsNonZeroAmount(line.base_price)) return -1;
  const std::string product = Format("%d", line.product_code);
  for (const ParamRow& row : MacroRows()) {
    if (row.description != product) continue;
    if (zone) {
      const auto macro_product = gtrlmart.FindByKey(line.product_code);
      *zone = ParseInt(row.text) != 0 && macro_product ? macro_product->print_zone : 0;
    }
    return ParseInt(row.code);
  }
  return -1;
}

void ExpandMacros(ListaDetalhe& expanded, const ListaDetalhe& lines,
                  const ListaDetalhe& group_lines) {
  const std::vector<ParamRow> macros = MacroRows();
  // The target is emptied before the source is read, so the two must be different lists.
  expanded.FreeLines();
  expanded.flags = lines.flags;
  for (const LinhaDetalhe& line : lines.lines) {
    expanded.lines.push_back(line);
    if (macros.empty() || IsNonZeroAmount(line.base_price)) continue;
    for (const ParamRow& macro : macros) {
      if (RoundToInt(macro.param_value) != line.product_code) continue;
      const int number = ParseInt(macro.code);
      for (const LinhaDetalhe& member : group_lines.lines) {
        if (MacroOfOperation(member.operation) == number) expanded.lines.push_back(member);
      }
      // The first matching macro wins, so a group is inserted once per macro line.
      break;
    }
  }
  expanded.Recompute();
}
