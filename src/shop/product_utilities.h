#pragma once

// The small services of the product catalogue that every room calls: prices, request codes,
// button names, bar-code patterns and the text of a quantity.

#include <span>
#include <string>
#include <string_view>

#include "tabledb/dictionary/catalogue.h"

struct ProductTypeChoice {
  ProductType type;
  std::string_view text;  // Translated when shown.
};
// The types that the product file offers, in its list's order. Series products take their type
// from their family.
std::span<const ProductTypeChoice> ProductFileTypes();

// The price of price level `level_index` + 1, from the table as saved. An index below 0 is the
// first level and one above 4 the fifth; an unknown product costs 0.
double GetProductPrice(int product_code, int level_index);

// The product for sale that has the request code, the first in key order; 0 when none has it.
// Reads an index of the table as saved, so it costs no scan of the catalogue.
int FindSaleProductByRequestCode(int request_code);

// The request code to propose for a new product of the family: one past the family's highest
// when that is free, else the first code ending in 1 after the highest of all, rounded down to
// tens, plus 30.
int NextRequestCode(int family_code);

struct ButtonName {
  std::string caption;
  std::string picture;  // Empty for none.
};
// The caption before the first "@" and the picture's name after it, each at most 31 characters.
ButtonName SplitButtonName(std::string_view button_name);
// The caption alone, or, with a picture, the caption cut to 22 characters, "@" and the picture:
// 32 characters in all. The cut is made in `caption` itself, so the field that holds it shows it.
std::string JoinButtonName(std::string& caption, std::string_view picture);

// Whether the code fits a pattern of the same length in which '#' stands for any character. A
// pattern without '#' matches nothing: exact codes are looked up by themselves.
bool MatchBarCodePattern(std::string_view pattern, std::string_view code);

// A quantity as order lines, tickets and reports show it: eighths as "1/2" when SHFRAC is on, a
// fraction product's quantity with the decimals of the setting FixedDigits, and its unit after it.
std::string FormatQuantity(double quantity, bool fraction, std::string_view unit);
std::string FormatProductQuantity(double quantity, const ProductRow& product);
