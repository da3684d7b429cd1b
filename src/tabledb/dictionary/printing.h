#pragma once

// Where production tickets and documents print, and how their detail lines are laid out.

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

// A printer of a printing zone for an area and origin, or, at a negative zone, a setting.
struct PrintingZoneRow {
  // clang-format off
  TABLE_FIELDS(PrintingZoneRow,
    (int, zimp_czon, N(2).Key()),
    (int, zimp_cloc, N(6).Key()),  // The area + 1000 x the origin, or the zone.
    (int, zimp_cimp, N(6).Key()))  // The printer, or the setting's value.
  // clang-format on
};

// A layout of detail lines (field 0) or one of its fields.
struct LayoutFieldRow {
  // clang-format off
  TABLE_FIELDS(LayoutFieldRow,
    (int, cd_tipo,  N(2).Key()),  // 0 requests, 1 bills.
    (int, cd_doc,   N(2).Key()),
    (int, cd_campo, N(3).Key()),
    (int, cd_col,   N(3)),
    (int, cd_size,  N(3)),
    (int, cd_flags, E(3)))
  // clang-format on
};

extern Table<PrintingZoneRow> gtrltzon;
extern Table<LayoutFieldRow> gtrltcdc;
