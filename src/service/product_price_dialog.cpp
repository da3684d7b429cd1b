/*
 * Asks for a price in a small window and returns it, raised by the tax when the area stores prices
 * without it.
 */
#include "service/product_price_dialog.h"

#include "core/format.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

double AskProductPrice(double start_price, int area_code, const ProductRow& product) {
  const std::optional<AreaRow> area = gtrltloc.FindByKey(area_code);
  const bool add_tax = area && area->mloc_autf.Has(AreaOption::kVatNotIncluded);

  Window window({25, 20, 14, 4}, "Price");
  // The caption beside the field titles its entry dialog.
  TextBox& price = window.Add<TextBox>(
      CellSpan{0, 0, 14}, "Price",
      TextBoxOptions{
          .format = FieldFormat::kAmount, .max_length = 10, .caption_width = 5, .decimals = 3});
  // With tax to add, the field opens at 0 and the start price is not used.
  price.SetNumber(add_tax ? 0 : start_price, 3);
  window.show();
  if (!price.Edit()) return -1;
  double answer = price.GetNumber();
  if (add_tax) {
    // The area decides which of the product's two tax codes applies.
    const int tax_code = area->direct_tax != 0 ? product.direct_tax : product.table_tax;
    // At a rate of 23, a typed 10 becomes 123 x 10 x 0.01 = 12.3; without a rate the price stays
    // as typed.
    answer = (FindTaxRate(tax_code).value_or(0) + 100) * answer * 0.01;
  }
  return answer;
}
