/*
 * Builds blank document parts, each starting from a reset table.
 */
#include "service/closing/fac_rec.h"

Mesa fac_rec::EmptyPartTable() {
  Mesa table;
  table.Reset(0, 0, true);
  return table;
}

std::vector<fac_rec> MakeDocumentParts(std::size_t count) { return std::vector<fac_rec>(count); }
