/*
 * Decides whether a table's request still needs a number of people, by looking for automatic
 * products with a non-zero factor under the area's code or a requested product's.
 */
#include "core/money.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

// Automatic products of a product are kept under its code plus this.
constexpr int kProductRuleOffset = 1000;

bool AddsPerPerson(int rule_code) {
  for (const AutoProductRow& row : gtrltaut.RowsWithKey(rule_code)) {
    if (IsNonZeroAmount(row.factor)) return true;
  }
  return false;
}

}  // namespace

bool Mesa::NeedsPeopleCount(const Mesa* table, const ListaDetalhe& request_lines) {
  if (table == nullptr) return false;
  if (table->is_open() && table->opening.persons != 0) return false;
  // The area's rules count until the table opens; after that the requested products alone can ask.
  if (!table->is_open() && AddsPerPerson(table->area())) return true;
  ListaDetalhe flat = request_lines;
  flat.FlattenAddons();
  for (const LinhaDetalhe& line : flat.lines) {
    // Product 25 is looked up as 1025.
    if (AddsPerPerson(line.product_code + kProductRuleOffset)) return true;
  }
  return false;
}
