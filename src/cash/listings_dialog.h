#pragma once

// The listings that the user composes for a table of the file screens: which fields are printed,
// in which column and width, with which limits and order, and their printing.

class tabela;

// The "Report of %s" window of the table's listings.
void ShowListingsDialog(const tabela& table);
