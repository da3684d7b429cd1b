#pragma once

// A product's sales of the day, as the hand-helds ask for them.

inline constexpr int kAnyMeal = -1;

struct ProductSales {
  double quantity = 0;
  double net_value = 0;
};

// Over the day's sold lines of the product in `fdocdetail`; with a meal, only the lines of the
// documents written in it (their `atr4`).
ProductSales SumProductSalesInDocuments(int product_code, int meal = kAnyMeal);
