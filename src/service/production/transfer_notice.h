#pragma once

// When lines move from one table to another, the places that prepare them are told, so that the
// dishes in preparation go to the right table, and the transfer is kept as an auxiliary document.

#include <string_view>

struct Mesa;

// `destination` holds only the moved lines. The notices go to the printers of the source table's
// area and the origin; the auxiliary document is written in every case.
void SendTableTransferToProduction(const Mesa& source, const Mesa& destination, int employee,
                                   int origin, std::string_view reason);
