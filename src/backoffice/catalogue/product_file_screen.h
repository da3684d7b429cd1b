#pragma once

// The product file: every field of the catalogue's products on two pages, with their units and
// compositions. 0 after OK, which commits the products, units and compositions together, and 1
// after Cancel, which drops them; OK needs EXPRT2. In the start-up assistant, OK and Cancel are
// its forward and back arrows.
int ProductFileScreen(bool assistant = false);

// "New Product": a product of a sub-family, with the family's values and a proposed request code.
// Its code in the product table's working view, or -1 when cancelled or refused.
int NewProductDialog();
