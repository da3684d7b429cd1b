/*
 * Works out a table's minimum charge: the card series' own value when there is one, even if zero,
 * otherwise the summed prices of the area's automatic consumption products.
 */
#include "service/tables/mesa.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"

double Mesa::MinimumChargeValue() const {
  if (const auto series = FindCardSeries()) return series->minvalue;
  double minimum = 0;
  for (const AutoProductRow& row : gtrltaut.RowsWithKey(area())) {
    const auto product = gtrlmart.FindByKey(row.product_code);
    if (product && product->product_type == ProductType::kConsumption) {
      minimum += GetProductPrice(row.product_code, PriceLevel());
    }
  }
  return minimum;
}
