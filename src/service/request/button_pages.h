#pragma once

// What the request screen's three bars hold: the families (with the fast pages first when there
// are any), the sub-families of a family or the fast pages, and the products of a sub-family or a
// fast page. Families and products excluded for the table's area or this terminal are left out.

#include <vector>

struct Mesa;

// The entry of the family bar that stands for the fast pages.
inline constexpr int kFastPagesEntry = 0;

enum class BarLevel { kFamilies = 0, kSubfamilies = 1 };

// Level kFamilies lists the main families; kSubfamilies the sub-families of `parent` (a main
// family's code), or the fast pages under kFastPagesEntry.
std::vector<int> ListFamilyEntries(const Mesa& table, int parent, BarLevel level);

// The products of a sub-family (a code of 100 or more) or of a fast page (below 100), in button
// order. `extras` tells whether the screen should offer its suggestion column for them.
std::vector<int> ListProductEntries(const Mesa& table, int code, bool* extras = nullptr);

// Whether any fast page is defined.
bool HasFastPages();
// The caption of a fast page, empty for one that is not defined.
std::string FastPageCaption(int page);

// True when every product's bar code holds only digits and blanks, so that the code field can
// take a whole number.
bool AllBarCodesNumeric();
