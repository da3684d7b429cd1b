#pragma once

// How alike a table's line is to a wanted one, for taking quantities out of a table.

#include "service/lines/linha_detalhe.h"

// 0 when the table line is not like the wanted one, higher the more alike. With `structure` the
// add-ons' products must be the same.
int SimilarityScore(const LinhaDetalhe& table_line, const LinhaDetalhe& wanted, bool structure);
