#pragma once

// The display that faces the client at the counter.

#include <string_view>

struct LineData;

// One item as it is ordered, with the table's name when there is a table.
void CustomerDisplayShowItem(std::string_view text, double amount, std::string_view table_name);
// Adds an item to the display's list of the whole order; a `base_price` of -1 marks an add-on.
void CustomerDisplayAddListItem(const LineData& item);
