#pragma once

// The portions of the daily products that clients reserved for a day and a meal, and how many of
// them they used. The regular client is 999999.

#include "core/dates.h"
#include "tabledb/row_fields.h"
#include "tabledb/table.h"

inline constexpr int kRegularReservationClient = 999999;

struct MealReservationRow {
  // clang-format off
  TABLE_FIELDS(MealReservationRow,
    (DayNumber, data,     D().Key()),
    (int,       refeicao, N(2).Key()),  // The meal, 0 the first of the day.
    (int,       cliente,  N(6).Key()),
    (int,       artigo,   N(6).Key()),
    (double,    qt_res,   N(5, 3)),     // Reserved.
    (double,    qt_cons,  N(5, 3)),     // Used.
    (int,       loja,     N(6).Key()))  // The store that the portions are for.
  // clang-format on
};

extern Table<MealReservationRow> gtrltres;
