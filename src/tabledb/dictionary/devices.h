#pragma once

// What the devices keep in the site's tables: the beverage dispensers' credits.

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

// The credits of one beverage class on one dispenser: negative while it serves on credit.
struct BeverageCreditRow {
  // clang-format off
  TABLE_FIELDS(BeverageCreditRow,
    (int,    device, N(5).Key()),  // The low 16 bits of the dispenser's instance id.
    (int,    classe, N(1).Key()),
    (double, qtd,    N(7, 3)))
  // clang-format on
};

extern Table<BeverageCreditRow> gtrlbev;
