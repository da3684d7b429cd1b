#pragma once

// The few fields of a product that the line rules ask for at every change of a list, read from
// the stored row without copying all of it.

#include <optional>

#include "tabledb/dictionary/catalogue.h"

struct ProductFacts {
  ProductType type = ProductType::kNormal;
  int size = 0;
  int discount_group = 0;
  bool weighed = false;
  bool change_sale_price = false;
};

// Empty for an unknown product.
std::optional<ProductFacts> FindProductFacts(int product_code);

std::optional<ProductType> ProductTypeOf(int product_code);
bool HasProductType(int product_code, ProductType type);
// -1 for an unknown product, which is of no size.
int ProductSizeOf(int product_code);
