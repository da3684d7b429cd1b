#pragma once

#include <optional>

// How much of the product the open table holds in its lines and add-ons; nothing when the table
// is unknown.
std::optional<double> QuantityOfProductOnTable(int table_number, int product_code);
