#include "backoffice/catalogue/automatic_product_quantity.h"

#include "tabledb/dictionary/catalogue.h"

void AddOneAutomaticProduct(int owner, int product_code) {
  AutoProductRow row = gtrltaut.FindByKey(owner, product_code)
                           .value_or(AutoProductRow{.code = owner, .product_code = product_code});
  row.qnt += 1;
  gtrltaut.InsertOrUpdate(row);
}

void RemoveOneAutomaticProduct(int owner, int product_code) {
  std::optional<AutoProductRow> row = gtrltaut.FindByKey(owner, product_code);
  if (!row) return;
  if (row->qnt > 1) {
    row->qnt -= 1;
    gtrltaut.Update(*row);
  } else {
    gtrltaut.Erase(*row);
  }
}
