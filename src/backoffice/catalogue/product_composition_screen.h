#pragma once

// The windows of a product's units and composition, opened from the product file on its working
// copies. They have no OK or Cancel: every change goes at once into the tables they are given,
// and they are left through the toolbar.

#include "tabledb/dictionary/catalogue.h"

// "Product Units": the units in which the product is measured, bought and sold; at most one unit
// of a product that is not deleted is its sale unit.
void ProductUnitsScreen(Table<ProductRow>& products, Table<ProductPartRow>& compositions,
                        Table<UnitRow>& units, int product_code);

// "Product Composition": the parts of the product, each in a unit and a quantity.
void ProductCompositionScreens(Table<ProductRow>& products, Table<ProductPartRow>& compositions,
                               Table<UnitRow>& units, int product_code);

// "New Product Composition": adds a part to the product; its code, or -1 when nothing was added.
int NewProductCompositionDialog(Table<ProductRow>& products, Table<ProductPartRow>& compositions,
                                Table<UnitRow>& units, int product_code);
