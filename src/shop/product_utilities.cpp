#include "shop/product_utilities.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "tabledb/config_keys.h"
#include "tabledb/table_index.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kPriceLevels = 5;
constexpr std::size_t kCaptionWithPicture = 22;
constexpr std::size_t kButtonNamePart = 31;
constexpr double kQuantityTolerance = 0.000001;

const TableIndex<ProductRow, int>& ByRequestCode() {
  static const TableIndex<ProductRow, int> index(gtrlmart, &ProductRow::order_code);
  return index;
}

}  // namespace

std::span<const ProductTypeChoice> ProductFileTypes() {
  static constexpr ProductTypeChoice kTypes[] = {
      {ProductType::kNormal, "Normal"},           {ProductType::kAddOn, "Add-on"},
      {ProductType::kConsumption, "Consumption"}, {ProductType::kServiceTax, "Service Tax"},
      {ProductType::kWithholding, "Withholding"}, {ProductType::kInformation, "Information"},
  };
  return kTypes;
}

double GetProductPrice(int product_code, int level_index) {
  const IndependentWork saved;  // The prices as saved, whatever an open product file holds.
  const ProductRow product = gtrlmart.RowOrEmpty(product_code);
  switch (std::clamp(level_index, 0, kPriceLevels - 1)) {
    case 0: return product.price1;
    case 1: return product.price2;
    case 2: return product.price3;
    case 3: return product.price4;
    default: return product.price5;
  }
}

int FindSaleProductByRequestCode(int request_code) {
  const IndependentWork saved;
  for (const ProductRow& product : ByRequestCode().Rows(request_code)) {
    if (!product.deleted && product.forsale) return product.code;
  }
  return 0;
}

int NextRequestCode(int family_code) {
  int family_highest = 0;
  int highest = 0;
  for (const ProductRow& product : gtrlmart) {
    highest = std::max(highest, product.order_code);
    if (product.family_code == family_code) {
      family_highest = std::max(family_highest, product.order_code);
    }
  }
  if (ByRequestCode().Rows(family_highest + 1).empty()) return family_highest + 1;
  const int rounded = highest + 30;
  return rounded - rounded % 10 + 1;
}

ButtonName SplitButtonName(std::string_view button_name) {
  const std::size_t at = button_name.find('@');
  const std::string_view caption = button_name.substr(0, at);
  const std::string_view picture =
      at == std::string_view::npos ? std::string_view() : button_name.substr(at + 1);
  return {std::string(caption.substr(0, kButtonNamePart)),
          std::string(picture.substr(0, kButtonNamePart))};
}

std::string JoinButtonName(std::string& caption, std::string_view picture) {
  if (picture.empty()) return caption.substr(0, kButtonNamePart);
  if (caption.size() > kCaptionWithPicture) caption.resize(kCaptionWithPicture);
  std::string joined = caption + "@" + std::string(picture);
  joined.resize(std::min(joined.size(), kButtonNamePart + 1));
  return joined;
}

bool MatchBarCodePattern(std::string_view pattern, std::string_view code) {
  if (pattern.find('#') == std::string_view::npos || pattern.size() != code.size()) return false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '#' && pattern[i] != code[i]) return false;
  }
  return true;
}

std::string FormatQuantity(double quantity, bool fraction, std::string_view unit) {
  // The setting is read once: a change takes effect at the next start.
  static const int fixed_digits = ProgramSettings.GetInt("FixedDigits");
  const auto within = [](double value) { return std::abs(value) <= kQuantityTolerance; };
  std::string text;
  if (!within(std::fmod(quantity, 1.0)) && IsConfigOn("SHFRAC") &&
      within(std::fmod(quantity, 0.125))) {
    int numerator = RoundToInt(quantity * 8);
    int denominator = 8;
    while (numerator % 2 == 0 && denominator > 2) {
      numerator /= 2;
      denominator /= 2;
    }
    text = Format("%d/%d", numerator, denominator);
  } else if (fraction && fixed_digits != 0) {
    text = Format("%.*f", fixed_digits, RoundToMultiple(quantity, std::pow(10.0, -fixed_digits)));
  } else {
    text = FormatDoubleShort(quantity);
  }
  if (fraction) text += unit;
  return text;
}

std::string FormatProductQuantity(double quantity, const ProductRow& product) {
  return FormatQuantity(quantity, product.accounting_type != 0, product.unit);
}
