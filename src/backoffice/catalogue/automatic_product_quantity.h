#pragma once

// The quantity that an owner key of the products in automatic (an area's event, a product, or a
// happy hour) adds of one product, changed one unit at a time from the back office.

// One more of the product; the first makes its line.
void AddOneAutomaticProduct(int owner, int product_code);
// One less of the product; the last removes its line. Nothing happens when it has none.
void RemoveOneAutomaticProduct(int owner, int product_code);
