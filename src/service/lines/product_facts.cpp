/*
 * Reads one product's row by its code and picks five fields out of it by position.
 * FindProductFacts does the lookup, and the other three functions call it anew and narrow its
 * result, each with its own answer for an unknown product.
 */
#include "service/lines/product_facts.h"

#include <array>

std::optional<ProductFacts> FindProductFacts(int product_code) {
  // Each field's position is looked up once, on the first call, and kept for later ones.
  static const int type = FieldIndexOf(&ProductRow::product_type);
  static const int size = FieldIndexOf(&ProductRow::product_size);
  static const int group = FieldIndexOf(&ProductRow::discount_group);
  static const int accounting = FieldIndexOf(&ProductRow::accounting_type);
  static const int changeable = FieldIndexOf(&ProductRow::change_sale_price);
  const std::array key{ToFieldValue(product_code)};
  const std::optional<RowView> row = gtrlmart.tabela::FindByKey(key);
  if (!row) return std::nullopt;
  return ProductFacts{.type = static_cast<ProductType>(row->Int(type)),
                      .size = static_cast<int>(row->Int(size)),
                      .discount_group = static_cast<int>(row->Int(group)),
                      .weighed = row->Int(accounting) != 0,
                      .change_sale_price = row->Int(changeable) != 0};
}

std::optional<ProductType> ProductTypeOf(int product_code) {
  const auto facts = FindProductFacts(product_code);
  return facts ? std::optional(facts->type) : std::nullopt;
}

// An empty optional equals no type, so an unknown product fails the test even for kNormal.
bool HasProductType(int product_code, ProductType type) {
  return ProductTypeOf(product_code) == type;
}

int ProductSizeOf(int product_code) {
  const auto facts = FindProductFacts(product_code);
  return facts ? facts->size : -1;
}
