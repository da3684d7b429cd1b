#pragma once

#include <optional>

#include "tabledb/dictionary/catalogue.h"

// The product file: every field of the catalogue's products on two pages, with their units and
// compositions. 0 after OK, which commits the products, units and compositions together, and 1
// after Cancel, which drops them; OK needs EXPRT2. In the start-up assistant, OK and Cancel are
// its forward and back arrows.
int ProductFileScreen(bool assistant = false);

// "New Product": a product of a sub-family, with the family's values and a proposed request code.
// Its code in the product table's working view, or -1 when cancelled or refused.
int NewProductDialog();

// A product of the working view, other than `other_than`, that carries the request code; a
// request code of 0 is nobody's. Reads the request codes alone, not whole rows.
std::optional<ProductRow> RequestCodeHolder(int request_code, int other_than);
