#pragma once

// The listings that users compose of a table of the file screens (gtrllsdc, and its printed
// fields in gtrllscp): which fields are printed, in which column and width, with which alignment,
// bounds, order, scaling and totals, and their printing. A listing has no title and no headings.

#include <optional>
#include <string>
#include <vector>

#include "tabledb/dictionary/printing.h"
#include "tabledb/tabela.h"

// The table's name as its listings store it: "gtrlmart".
std::string ListedTableName(const tabela& table);
// The shared value that remembers a listing's printer, by the first four characters of the
// listed table's name; the program's tables all begin "gtrl", so their listings share it.
std::string ListingPrinterValueName(const tabela& table);

// The listings of the table, by name of the table.
std::vector<ListingDefinitionRow> TableListings(const tabela& table);
// A new listing of the table, "New Configuration", 40 columns wide, stored. Its code; 0 when it
// could not be stored.
int AddListing(const tabela& table);
// The listing's row and all its printed fields, erased and stored.
[[nodiscard]] bool DeleteListingConfig(const tabela& table, int listing);

// One entry a field of the listed table, in its order: the field's printed column, if it is
// printed.
using ListingColumns = std::vector<std::optional<ListingColumnRow>>;
ListingColumns ReadListingColumns(const tabela& table, int listing);

// The sort priority of each field: its column's priority + 1 when it is a sort key, else 0.
std::vector<int> ListingPriorities(const ListingColumns& columns);

// The rows that lie within every bounded field's bounds, in table order, or ordered by the
// priorities when any field has one.
std::vector<int> SelectListingRows(const tabela& table, const ListingColumns& columns);
// Negative, 0 or positive, decided by the differing field of the highest priority, and among
// fields of one priority by the first that differs.
int CompareListingRows(const tabela& table, const std::vector<int>& priorities, RowView a,
                       RowView b);
// The row's printed line, `width` characters; each printed number is added to its field's sum.
std::string FormatListingLine(const tabela& table, const ListingColumns& columns, int width,
                              RowView row, std::vector<double>& sums);

// Prints the listing on the printer, its totalized columns' sums under a rule. "Empty Report."
// when no row lies within the bounds; nothing at all without a printed field.
void PrintListing(const tabela& table, int listing, int printer);
