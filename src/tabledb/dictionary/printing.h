#pragma once

// Where production tickets and documents print, how their detail lines are laid out, and the
// listings that users compose of the file screens' tables.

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

// A listing that a user composed of a table.
struct ListingDefinitionRow {
  // clang-format off
  TABLE_FIELDS(ListingDefinitionRow,
    (int,         lst_codg, N(4).Key()),
    (std::string, lst_nome, C(20)),
    (std::string, lst_tabl, C(32)),  // The listed table's name.
    (int,         lst_lpp,  N(3)),   // Lines per page; not used in printing.
    (int,         lst_cols, N(3)))   // The width of the printed lines.
  // clang-format on
};

enum class ListingAlignment { kLeft = 0, kCentred = 1, kRight = 2 };

// A printed field of a listing.
struct ListingColumnRow {
  // clang-format off
  TABLE_FIELDS(ListingColumnRow,
    (int,         lscp_doc,  N(4).Key()),  // The listing.
    (int,         lscp_codg, N(2).Key()),  // The field's position in the listed table.
    (int,         lscp_col,  N(3)),        // The first column, from 1.
    (int,         lscp_tam,  N(2)),        // The width.
    (ListingAlignment, lscp_just, N(1)),
    (bool,        lscp_tot,  L()),         // The column's sum is printed below the rows.
    (bool,        lscp_limi, L()),         // Only rows whose value lies within the bounds.
    (std::string, lscp_inf,  C(15)),       // The lower bound; a date as day/month/year.
    (std::string, lscp_sup,  C(15)),       // The upper bound.
    (bool,        lscp_ord,  L()),         // A sort key.
    (int,         lscp_pri,  N(2)),        // The higher, the more significant.
    (double,      lscp_facA, N(5, 3)),     // Numbers are multiplied by it,
    (double,      lscp_facB, N(5, 3)))     // and this is added.
  // clang-format on
};

extern Table<PrintingZoneRow> gtrltzon;
extern Table<LayoutFieldRow> gtrltcdc;
extern Table<ListingDefinitionRow> gtrllsdc;
extern Table<ListingColumnRow> gtrllscp;
