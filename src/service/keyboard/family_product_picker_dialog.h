#pragma once

// Choosing a product from a list when no code was typed: of one family, or of a family chosen
// first. Both offer only what the current table's area and this terminal do not exclude.

struct Mesa;

// The product chosen, or 0. `family` 0 lists the products of every family. With `check`, a table
// is needed ("Must specify one table.") and excluded products are left out.
int FamilyProductPicker(int family, bool check, const Mesa* table);
// The sub-families that are not excluded; OK opens the products of the chosen one.
int FamilyPicker(const Mesa* table);
