#pragma once

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

// One entry of one of the shop's code lists: tax rates, price levels, units and so on.
struct ParamRow {
  // clang-format off
  TABLE_FIELDS(ParamRow,
    (std::string, param_type,   C(4).Key()),
    (std::string, code,         C(10).Key()),
    (std::string, description,  C(20)),
    (double,      param_value,  N(7, 2)),
    (std::string, text,         C(4)),
    (bool,        changed,      L()),  // Since the last day-close export.
    (bool,        deleted,      L()),
    (DayNumber,   deleted_date, D()),
    (int,         reserved1,    N(9)),
    (int,         reserved2,    N(9)))
  // clang-format on
};

extern Table<ParamRow> gtrltprm;
