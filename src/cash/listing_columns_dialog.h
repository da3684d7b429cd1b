#pragma once

// The "Report Configuration - %s" window of one listing: its name, its width and, field by field
// of the listed table, whether and how the field is printed. Nothing is stored until OK.

class tabela;

void ListingColumnsEditor(const tabela& table, int listing);
