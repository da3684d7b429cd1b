/*
 * Adds up the quantity and net value of one product by going through all the day's detail lines.
 */
#include "cash/product_sales.h"

#include "service/lines/line_data.h"
#include "tabledb/dictionary/documents.h"

ProductSales SumProductSalesInDocuments(int product_code, int meal) {
  ProductSales sales;
  for (const DetailRow& row : fdocdetail) {
    if (row.product_code != product_code || !IsSaleOperation(row.operation_type)) continue;
    if (meal != kAnyMeal) {
      // A line without a header has no known meal, so it is left out when one is asked for.
      const std::optional<DocumentHeaderRow> header = fdocheader.FindByKey(row.process);
      if (!header || header->atr4 != meal) continue;
    }
    sales.quantity += row.qnt;
    sales.net_value += NetValueOf(ToLineData(row));
  }
  return sales;
}
