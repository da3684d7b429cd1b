#pragma once

// The areas of the site: name, tables, type, price type, payment option, service charge, table
// limit, the receipts always printed and the behaviour options; and the names of their tables.

#include <string_view>

class Lista;

// The "Area Configuration" window. OK commits and rebuilds the tables in memory.
void AreaConfigurationScreen();

// The "Names" window of one area, inside the area window's edit sessions; returns at once when
// the area has no row.
void TableNamesScreen(int area);

// One item per table of the set, ascending: "number\tname", code 16 x number + 15. The list keeps
// its place.
void FillAreaTableNamesList(Lista& list, std::string_view tables, int area);
