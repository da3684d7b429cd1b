#pragma once

// A small table of the tests' own, with a field of every type.

#include "tabledb/row_fields.h"
#include "tabledb/table.h"

struct ItemRow {
  // clang-format off
  TABLE_FIELDS(ItemRow,
    (int,         code,    N(4).Key()),
    (std::string, name,    C(8)),
    (double,      price,   M(4, 2)),
    (int,         group,   E(1)),
    (bool,        changed, L()),
    (DayNumber,   day,     D()))
  // clang-format on
};

inline TableInfo ItemInfo() { return {.object = "gtrlitem", .name = "files.data.item"}; }

// The lines of the rows, as the file has them.
inline std::string ItemLines(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (const std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}
