#pragma once

// The windows of the listings that users compose of a table of the file screens (see
// cash/listings.h).

class tabela;

// The "Report of %s" window: the table's listings, made, deleted, edited and printed.
void ShowListingsDialog(const tabela& table);
