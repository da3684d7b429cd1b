/*
 * Builds the lists of codes behind the request screen's bars from the family, product, parameter
 * and fast-page tables, and keeps no state of its own. A code from the family list comes back as
 * the parent for the second list, and a code from that one selects the products. Both kinds of
 * second-level code share one integer, split at 100 in ListProductEntries. A table that serves as
 * the production buffer bypasses all this and takes its lists from production planning.
 */
#include "service/request/button_pages.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "core/settings.h"
#include "printing/production_planning.h"
#include "service/tables/mesa.h"
#include "shop/exclusions.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"

namespace {

constexpr std::string_view kFastPageType = "PAGR";

// Main families are the multiples of 100: 300 is one, and 301 to 399 are its sub-families.
bool IsMainFamily(int code) { return code % 100 == 0; }

// "REGBTN" 1 keeps products of equal button order in the order of their captions.
bool ByCaptionWithinOrder() { return GetConfigInt("REGBTN") == 1; }

bool FamilyExcluded(int family, int area) { return IsFamilyExcluded(family, area, POSTO); }

// A buffer number of 0 means that none is set, so a table numbered 0 does not match it.
bool IsProductionBuffer(const Mesa& table) {
  const int buffer = GetProductionBufferTable();
  return buffer != 0 && table.number() == buffer;
}

bool ProductExcluded(const ProductRow& product, int area) {
  return IsEmployeeOrProductExcluded(product.code, product.family_code, area, POSTO);
}

// from_chars reads the leading digits and leaves the page untouched when there are none, so -1
// marks a row without a number; "07" and "7x" both give 7.
int PageNumber(const ParamRow& row) {
  int page = -1;
  const std::string_view text = row.code;
  std::from_chars(text.data(), text.data() + text.size(), page);
  return page;
}

}  // namespace

bool HasFastPages() { return gtrltprm.ExistsByKey(std::string(kFastPageType)); }

std::string FastPageCaption(int page) {
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(kFastPageType))) {
    if (PageNumber(row) == page) return row.description;
  }
  return {};
}

std::vector<int> ListFamilyEntries(const Mesa& table, int parent, BarLevel level) {
  if (IsProductionBuffer(table)) {
    return ProdPlanBufferFamilyList(table.area(), parent, level == BarLevel::kSubfamilies);
  }
  const bool fast_pages = HasFastPages();
  std::vector<int> entries;
  // Pages come in the order of their parameter rows, without an exclusion check.
  if (level == BarLevel::kSubfamilies && parent == kFastPagesEntry && fast_pages) {
    for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(kFastPageType))) {
      if (const int page = PageNumber(row); page >= 0) entries.push_back(page);
    }
    return entries;
  }
  if (level == BarLevel::kFamilies && fast_pages) entries.push_back(kFastPagesEntry);
  std::vector<FamilyRow> families = gtrlmfam.Rows();
  std::ranges::stable_sort(families, {}, &FamilyRow::btn_order);
  for (const FamilyRow& family : families) {
    if (family.deleted) continue;
    // Integer division drops the last two digits: 305 / 100 * 100 is 300, its main family.
    const bool wanted = level == BarLevel::kFamilies
                            ? IsMainFamily(family.code)
                            : !IsMainFamily(family.code) && family.code / 100 * 100 == parent;
    if (wanted && !FamilyExcluded(family.code, table.area())) entries.push_back(family.code);
  }
  return entries;
}

std::vector<int> ListProductEntries(const Mesa& table, int code, bool* extras) {
  if (IsProductionBuffer(table)) {
    if (extras != nullptr) *extras = false;
    return ProdPlanBufferProductList(table.area(), code);
  }
  std::vector<ProductRow> products;
  bool offers_extras = false;
  if (code >= 100) {
    offers_extras = gtrlmfam.RowOrEmpty(code).auto_addon;
    for (ProductRow& product : gtrlmart.RowsByFields(&ProductRow::family_code, code)) {
      if (!product.deleted && product.forsale) products.push_back(std::move(product));
    }
    // The lesser key is sorted first, and the stable sort by button order then keeps captions in
    // order among equals. Swapping the two sorts would make the caption the main key.
    if (ByCaptionWithinOrder()) std::ranges::stable_sort(products, {}, &ProductRow::button_name);
    std::ranges::stable_sort(products, {}, &ProductRow::btn_order);
  } else {
    for (const FastPageRow& row : gtrltpag.RowsWithKey(code)) {
      // A row with product code 0 is no product: it turns on the suggestion column for the page.
      if (row.product_code == 0) {
        offers_extras = true;
        continue;
      }
      std::optional<ProductRow> product = gtrlmart.FindByKey(row.product_code);
      if (product && !product->deleted) products.push_back(std::move(*product));
    }
    if (ByCaptionWithinOrder()) std::ranges::stable_sort(products, {}, &ProductRow::button_name);
  }
  if (extras != nullptr) *extras = offers_extras;
  std::vector<int> entries;
  for (const ProductRow& product : products) {
    if (!ProductExcluded(product, table.area())) entries.push_back(product.code);
  }
  return entries;
}

bool AllBarCodesNumeric() {
  for (const ProductRow& product : gtrlmart) {
    for (const char c : product.bar_code) {
      const auto byte = static_cast<unsigned char>(c);
      // Blanks and control characters (up to 32) pass, as does an empty bar code. The cast to
      // unsigned char matters because isdigit is undefined for negative values.
      if (!std::isdigit(byte) && byte > 32) return false;
    }
  }
  return true;
}
