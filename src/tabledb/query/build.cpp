/*
 * Builds small tables for queries: one from a single field definition, one with records appended
 * from texts, and one cut to its first rows. Bad input comes back as a refusal in the QueryResult.
 * The row-copying functions feed a ResultBuilder until its Add returns false, and Finish then
 * supplies the result.
 */
#include <cctype>

#include "core/text.h"
#include "tabledb/query/operations.h"
#include "tabledb/query/result_builder.h"

namespace {

// The widest fields that a table file holds well.
constexpr int kTextWidth = 255;
constexpr int kDigits = 18;
constexpr int kDecimals = 8;
constexpr int kPackedWidth = 10;

}  // namespace

QueryResult MakeFieldTable(std::string_view name, std::string_view type, bool key, int width,
                           int decimals) {
  constexpr std::string_view kField = "FIELD";
  const std::string field_name = StrTrim(name);
  const std::string letter = ToUpper(StrTrim(type));
  if (field_name.empty()) return RefuseQuery("%s: empty field name", kField);
  // The type has to be exactly one letter after trimming, in either case: " n " passes, "NUM" is
  // refused.
  if (letter.size() != 1) return RefuseQuery("%s: Invalid field type %s", kField, type);

  // Stays empty when the width or decimals are out of range, which the check after the switch
  // turns into a refusal. D and L ignore both numbers.
  std::optional<FieldSpec> spec;
  const bool whole_in_range = width >= 1 && width <= kDigits;
  const bool decimals_in_range = decimals >= 0 && decimals <= kDecimals;
  switch (letter[0]) {
    case 'C':
      if (width >= 1 && width <= kTextWidth) spec = field::C(width);
      break;
    case 'D': spec = field::D(); break;
    case 'L': spec = field::L(); break;
    case 'E':
      if (width >= 1 && width <= kPackedWidth) spec = field::E(width);
      break;
    case 'N':
      if (whole_in_range && decimals_in_range) spec = field::N(width, decimals);
      break;
    case 'M':
      if (whole_in_range && decimals_in_range) spec = field::M(width, decimals);
      break;
    default: return RefuseQuery("%s: Invalid field type %s", kField, type);
  }
  if (!spec) return RefuseQuery("%s: Invalid width %d.%d for %s", kField, width, decimals, name);
  if (key) spec = spec->Key();
  return tabela(std::vector<FieldDef>{{field_name, *spec}});
}

QueryResult AddRecords(const tabela& table, std::span<const std::string> values) {
  constexpr std::string_view kAddRecord = "ADDRECORD";
  const int fields = table.field_count();
  // Without this exit the loop below would step by 0 fields and not advance. Adding nothing to
  // such a table is allowed and returns it unchanged.
  if (fields == 0) {
    if (values.empty()) return table;
    return RefuseQuery("%s: table has no fields", kAddRecord);
  }

  ResultBuilder result(table);
  // The existing rows go first, so the new records follow them.
  const RowStore& rows = table.rows();
  for (int index = 0; index < rows.size(); ++index) {
    if (!result.Add(rows[index])) return result.Finish(kAddRecord);
  }
  Record record = result.NewRecord();
  // The values form one flat list, cut into records: with 3 fields and 7 values, records start at
  // 0, 3 and 6, and the last one gets only its first field.
  for (std::size_t at = 0; at < values.size(); at += fields) {
    // A fresh record each time, so that a short last record does not keep values of the one
    // before.
    record = result.NewRecord();
    for (int field = 0; field < fields && at + field < values.size(); ++field) {
      const std::string& text = values[at + field];
      const auto value = ValueForField(table.GetFieldDef(field), text);
      if (!value) {
        // One unreadable value refuses the whole call; the rows added so far are dropped with the
        // builder.
        return RefuseQuery("%s: Invalid value %s for field %s", kAddRecord, text,
                           table.GetFieldDef(field).name);
      }
      record.SetValue(field, *value);
    }
    if (!result.Add(record)) break;
  }
  return result.Finish(kAddRecord);
}

QueryResult TakeFirstRows(const tabela& table, std::int64_t count) {
  ResultBuilder result(table.fields());
  const RowStore& rows = table.rows();
  // A count of zero or less gives a result without rows, and a count beyond the table's size gives
  // all of them.
  for (int index = 0; index < rows.size() && index < count; ++index) {
    if (!result.Add(rows[index])) break;
  }
  return result.Finish("FIRST");
}
