#pragma once

// The menus and promotions: for each menu product of a promotion family, position by position,
// the products that may fill the position and the extra price of each. From here the loyalty
// points and the products sold only inside a menu. OK commits the edits; Cancel drops them.
void PromotionsScreen();

// Marks the products that may only be ordered inside a menu.
void ExclusiveProductsDialog();
