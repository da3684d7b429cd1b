/*
 * Makes a new table from one source table by picking, renaming or retyping its columns, with the
 * rows in their source order. The three operations share one path: settle the field definitions,
 * refuse a bad request before a row is read, then feed rows to a ResultBuilder and return what its
 * Finish gives. A false from Add ends the feeding early, yet the outcome still comes from Finish.
 * The overloads that take one text split it and hand over to the list versions.
 */
#include "core/text.h"
#include "tabledb/query/operations.h"
#include "tabledb/query/result_builder.h"

QueryResult SelectFields(const tabela& table, std::string_view fields) {
  return SelectFields(table, SplitQueryList(fields));
}

QueryResult SelectFields(const tabela& table, std::span<const std::string> fields) {
  constexpr std::string_view kSelect = "SELECT";
  if (std::ssize(fields) > kQueryLimits.fields) return RefuseQuery("%s: too many fields", kSelect);
  std::vector<int> sources;
  std::vector<FieldDef> definitions;
  for (const std::string& field : fields) {
    const FieldLookup found = FindQueryField(table, field, kSelect);
    if (found.refusal) return *found.refusal;
    // Both lists grow together, so position i describes result column i: from a table of a, b and
    // c, the fields c and a give sources 2 and 0.
    sources.push_back(found.index);
    definitions.push_back(table.GetFieldDef(found.index));
  }

  ResultBuilder result(std::move(definitions));
  // One record serves all rows; the inner loop overwrites each of its fields, so nothing of the
  // row before remains.
  Record record = result.NewRecord();
  const RowStore& rows = table.rows();
  for (int index = 0; index < rows.size(); ++index) {
    for (int field = 0; field < std::ssize(sources); ++field) {
      record.CopyField(field, rows[index], sources[field]);
    }
    if (!result.Add(record)) break;
  }
  return result.Finish(kSelect);
}

QueryResult NameFields(const tabela& table, std::string_view names) {
  return NameFields(table, SplitQueryList(names));
}

QueryResult NameFields(const tabela& table, std::span<const std::string> names) {
  constexpr std::string_view kName = "NAMEFIELDS";
  // Names apply from the left and may be fewer than the fields: two names on a table of three
  // leave the third as it was.
  if (std::ssize(names) > table.field_count()) {
    return RefuseQuery("%s: more names than fields", kName);
  }
  std::vector<FieldDef> definitions = table.fields();
  for (std::size_t field = 0; field < names.size(); ++field) {
    if (names[field].empty()) return RefuseQuery("%s: empty field name", kName);
    definitions[field].name = names[field];
  }

  ResultBuilder result(std::move(definitions));
  const RowStore& rows = table.rows();
  for (int index = 0; index < rows.size(); ++index) {
    if (!result.Add(rows[index])) break;
  }
  return result.Finish(kName);
}

// Columns pair by position, not by name: types come from the model and names from the table. The
// model's rows are not read.
QueryResult CastTable(const tabela& table, const tabela& model) {
  if (table.field_count() != model.field_count()) {
    return RefuseQuery("CAST: Tables have diferent field counts");
  }
  std::vector<FieldDef> definitions = model.fields();
  for (int field = 0; field < table.field_count(); ++field) {
    definitions[field].name = table.GetFieldDef(field).name;
  }

  ResultBuilder result(std::move(definitions));
  Record record = result.NewRecord();
  const RowStore& rows = table.rows();
  for (int index = 0; index < rows.size(); ++index) {
    const RowView row = rows[index];
    for (int field = 0; field < table.field_count(); ++field) {
      // Through the text, so that a date becomes its day and back.
      if (row.schema().kind(field) == ValueKind::kText ||
          result.schema()->kind(field) == ValueKind::kText) {
        record.SetText(field, row.Text(field));
      } else {
        record.SetValue(field, row.Value(field));
      }
    }
    if (!result.Add(record)) break;
  }
  return result.Finish("CAST");
}
