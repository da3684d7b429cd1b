#pragma once

// A free note for a table, printed on the printers of its documents.

#include <string_view>

struct Mesa;

// Each line of the text on a line of its own, on the printers of zone 1 for the table's area and
// this terminal's origin, or on the terminal's system printer when the zone has none.
void PrintTableNote(const Mesa& table, std::string_view text);
