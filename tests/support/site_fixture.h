#pragma once

#include <gtest/gtest.h>

#include "support/temporary_site.h"
#include "tabledb/dictionary/catalogue.h"

// Each test keeps its tables in a site of its own.
class SiteTest : public testing::Test {
 protected:
  TemporarySite site;
};

// A product for sale of that type, its short and long names both `name`.
inline void AddProductOfType(int code, const char* name, ProductType type) {
  ProductRow product;
  product.code = code;
  product.short_name = product.name = name;
  product.product_type = type;
  product.forsale = true;
  EXPECT_TRUE(gtrlmart.Insert(product));
}
