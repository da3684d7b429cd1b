#pragma once

// The menus and promotions, and from there the loyalty points.
void PromotionsScreen();
