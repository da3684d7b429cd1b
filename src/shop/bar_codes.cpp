/*
 * Resolves a code by trying the most exact meaning first and returning at the first hit, so a
 * product with its own 13-character code is never taken for a scale label. The exact lookups go
 * through indexes on the product and extra-code tables, and the pattern step walks a small map of
 * just the products that need it. These structures are built once, on first use, and shared by
 * later calls.
 */
#include "shop/bar_codes.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "core/text.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/table_index.h"

namespace {

constexpr std::size_t kScaleLabelLength = 13;
// Positions count from 0. In the label 2112345015007 the product is 12345 and the weight 01500;
// the first two characters and the last are ignored.
constexpr std::size_t kLabelProductStart = 2;
constexpr std::size_t kLabelProductLength = 5;
constexpr std::size_t kLabelWeightStart = 7;
constexpr std::size_t kLabelWeightLength = 5;
constexpr double kDefaultWeightFactor = 0.001;  // A label's weight is in grams.
// Nine digits fit in an int whatever they are, while ten might not.
constexpr std::size_t kNumberDigits = 9;

const TableIndex<ProductRow, std::string>& ByBarCode() {
  static const TableIndex<ProductRow, std::string> index(gtrlmart, &ProductRow::bar_code);
  return index;
}

const TableIndex<ProductBarCodeRow, std::string>& ByExtraBarCode() {
  static const TableIndex<ProductBarCodeRow, std::string> index(productbarcode,
                                                                &ProductBarCodeRow::barcode);
  return index;
}

// The few products whose bar code stands for many codes, in key order.
using CodeFamilies = std::map<int, ProductRow>;
const CodeFamilies& PatternAndSeriesProducts() {
  static const TableDigest<ProductRow, CodeFamilies> digest(
      gtrlmart, [](CodeFamilies& found, const ProductRow& product) {
        if (product.bar_code.find('#') != std::string::npos ||
            product.product_type == ProductType::kSeries) {
          found[product.code] = product;
        } else {
          // A product that has lost its '#' or its series type must leave the map when its row is
          // processed again.
          found.erase(product.code);
        }
      });
  return digest.Get();
}

bool MaySell(const ProductRow& product, BarCodeLookup lookup) {
  return !product.deleted && (lookup == BarCodeLookup::kAllProducts || product.forsale);
}

// Goes on past rows that may not be sold, so a deleted product does not hide a live one with the
// same bar code.
std::optional<ProductRow> ProductWithOwnCode(std::string_view code, BarCodeLookup lookup) {
  for (const ProductRow& product : ByBarCode().Rows(std::string(code))) {
    if (product.bar_code == code && MaySell(product, lookup)) return product;
  }
  return std::nullopt;
}

}  // namespace

BarCodeMatch FindProductByBarCode(std::string_view code, bool with_number, BarCodeLookup lookup) {
  BarCodeMatch match;
  if (StrIsBlank(code)) return match;

  if (const auto product = ProductWithOwnCode(code, lookup)) {
    match.product_code = product->code;
    return match;
  }

  // A further code gets the same tests as a product's own: a deleted product, or one not for
  // sale, is not sold through it.
  for (const ProductBarCodeRow& extra : ByExtraBarCode().Rows(std::string(code))) {
    // The further code names its product only by key, so a row whose product is gone is passed
    // over.
    const auto product = gtrlmart.FindByKey(extra.product_code);
    if (extra.barcode == code && product && MaySell(*product, lookup)) {
      match.product_code = extra.product_code;
      match.quantity = extra.qnt;
      return match;
    }
  }

  if (with_number) {
    // Runs in ascending product code, so the lowest code wins when several patterns or prefixes
    // fit.
    for (const auto& [product_code, product] : PatternAndSeriesProducts()) {
      if (MatchBarCodePattern(product.bar_code, code)) {
        const std::string_view digits =
            code.size() > kNumberDigits ? code.substr(code.size() - kNumberDigits) : code;
        match.product_code = product_code;
        match.number = ParseInt(digits);
        return match;
      }
      const std::string prefix = StrTrim(product.bar_code);
      // An empty prefix would match every code, so a series product without a bar code is left
      // out. With the prefix AB, the code AB0042 gives the number 42.
      if (product.product_type == ProductType::kSeries && !product.deleted && !prefix.empty() &&
          code.starts_with(prefix)) {
        match.product_code = product_code;
        match.number = ParseInt(code.substr(prefix.size()));
        return match;
      }
    }
  }

  // Any other code of 13 characters is a scale's label; the scales' labels have no prefix or
  // check digit that could be tested.
  if (code.size() == kScaleLabelLength) {
    const auto product =
        ProductWithOwnCode(code.substr(kLabelProductStart, kLabelProductLength), lookup);
    if (!product) return match;
    // A conversion of practically zero means none is set. The weight 01500 then gives 1500 * 0.001
    // = 1.5.
    const double factor = std::abs(product->radio_conversion) <= 0.000001
                              ? kDefaultWeightFactor
                              : product->radio_conversion;
    match.product_code = product->code;
    match.quantity = ParseInt(code.substr(kLabelWeightStart, kLabelWeightLength)) * factor;
  }
  return match;
}
