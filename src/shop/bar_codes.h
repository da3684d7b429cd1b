#pragma once

// From a scanned or typed code to a product, with the quantity or weight and the number that the
// code may carry.

#include <string_view>

struct BarCodeMatch {
  int product_code = 0;  // 0: nothing matches.
  double quantity = 0;   // What one scan stands for, or the weight of a scale's label; 0 none.
  int number = -1;       // The serial number of a series or pattern code; -1 none.
};

enum class BarCodeLookup {
  kProductsForSale,
  kAllProducts,
};

// In this order: a product's own bar code; a further bar code of a product; when `with_number`,
// a pattern of '#' characters or the bar code of a series product as a prefix; and a code of 13
// characters as a scale's label, whose third to seventh characters are the product's bar code and
// eighth to twelfth its weight. Each lookup costs no scan of the catalogue.
BarCodeMatch FindProductByBarCode(std::string_view code, bool with_number,
                                  BarCodeLookup lookup = BarCodeLookup::kProductsForSale);
