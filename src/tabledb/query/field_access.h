#pragma once

// A named field of a row or of a table's first row. Names ignore case; a field that does not exist
// reads 0 or an empty text.

#include <cstdint>
#include <string>
#include <string_view>

#include "tabledb/tabela.h"

inline std::int64_t GetFieldIntByName(RowView row, std::string_view field) {
  return row.Int(field);
}
inline double GetFieldDoubleByName(RowView row, std::string_view field) {
  return row.Double(field);
}
// Texts as stored, dates "yyyy-mm-dd", numbers without trailing zeros.
inline std::string GetFieldTextIntoByName(RowView row, std::string_view field) {
  return row.Text(field);
}

inline std::int64_t GetFirstRowIntByName(const tabela& table, std::string_view field) {
  return table.empty() ? 0 : table.GetRowAt(0).Int(field);
}
inline double GetFirstRowDoubleByName(const tabela& table, std::string_view field) {
  return table.empty() ? 0 : table.GetRowAt(0).Double(field);
}

// The field converted to the kind that the caller wants.
inline FieldValue GetFieldValue(RowView row, int field, ValueKind wanted) {
  switch (wanted) {
    case ValueKind::kInteger: return row.Int(field);
    case ValueKind::kDouble: return row.Double(field);
    case ValueKind::kText: return row.Text(field);
  }
  return row.Value(field);
}
