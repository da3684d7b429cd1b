#pragma once

#include <string>

// The name a table of an area shows: its own name, else the area's pattern with the marker "\nm"
// replaced by the table's count from the pattern's base, else its number.
std::string TableDisplayName(int table, int area);
