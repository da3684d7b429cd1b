#pragma once

// What each product holds of the base products, at any depth, from the units and compositions.

#include "tabledb/dictionary/catalogue.h"

// Rewrites explodedproductpart from productpart and unit as saved: for each product, the total
// quantity of every base product (a part that has no parts of its own) it holds, in the base
// product's own unit. A line whose unit is missing or has a factor of 0 counts with factor 1; a
// deleted unit still counts, since stored lines name it.
void RebuildFlattenedCompositions();

// Whether `part` may become a part of `product` in that composition table: not when the product
// is the part, nor when the part already holds the product at any depth.
bool CompositionAllowsPart(const Table<ProductPartRow>& compositions, int product, int part);
