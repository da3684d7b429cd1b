/*
 * Asks the found table's line list for the quantity, without testing is_open or locking.
 */
#include "service/table_quantities.h"

#include "service/tables/mesa.h"

std::optional<double> QuantityOfProductOnTable(int table_number, int product_code) {
  const Mesa* table = FindMesa(table_number);
  if (!table) return std::nullopt;
  return table->lines.QuantityOfProduct(product_code);
}
