#pragma once

// The question for the price of a product whose price is typed.

struct ProductRow;

// The price typed, with the product's tax added in an area whose prices exclude it. -1 when the
// question was cancelled.
double AskProductPrice(double start_price, int area_code, const ProductRow& product);
