/*
 * Builds small tables in memory from literal rows and turns tables back into texts, so that a test
 * can compare a whole result at once.
 */
#include "query_fixtures.h"

tabela MakeTable(std::vector<FieldDef> fields, const std::vector<std::vector<FieldValue>>& rows) {
  tabela table(std::move(fields));
  for (const auto& values : rows) {
    Record record = table.NewRecord();
    // A row may give fewer values than there are fields; the rest keep what NewRecord put there.
    for (int field = 0; field < std::ssize(values); ++field) record.SetValue(field, values[field]);
    table.Append(record);
  }
  return table;
}

Texts RowTexts(const tabela& table) {
  Texts texts;
  for (const RowView row : table) {
    auto& line = texts.emplace_back();
    for (int field = 0; field < table.field_count(); ++field) line.push_back(row.Text(field));
  }
  return texts;
}

std::vector<std::string> FieldNames(const tabela& table) {
  std::vector<std::string> names;
  for (const FieldDef& field : table.fields()) names.push_back(field.name);
  return names;
}
