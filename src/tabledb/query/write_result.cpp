/*
 * Merges a query's result into an existing table by inserting and updating, replacing or deleting
 * rows. Fields are matched by name, and each result row is first turned into a complete record of
 * the target, before anything is written. Then the action runs against a copy taken beforehand,
 * which restores the target if a row is refused.
 */
#include "tabledb/query/write_result.h"

#include <unordered_set>

#include "core/text.h"
#include "tabledb/query/result_builder.h"

std::optional<TableAction> TableActionMode(std::string_view name) {
  static constexpr std::pair<std::string_view, TableAction> kActions[] = {
      {"INSERT_UPDATE", TableAction::kInsertUpdate},
      {"REPLACE", TableAction::kReplace},
      {"DELETE", TableAction::kDelete}};
  for (const auto& [text, action] : kActions) {
    if (EqualsIgnoringCase(StrTrim(name), text)) return action;
  }
  return std::nullopt;
}

namespace {

// Through the text when a date meets a text, so that the day keeps its meaning.
void Convert(Record& record, int field, RowView source, int source_field) {
  const bool text_to = record.view().schema().kind(field) == ValueKind::kText;
  const bool text_from = source.schema().kind(source_field) == ValueKind::kText;
  if (text_to != text_from) {
    record.SetText(field, source.Text(source_field));
  } else {
    record.CopyField(field, source, source_field);
  }
}

}  // namespace

bool WriteResultToTable(const tabela& result, TableAction action, tabela& target) {
  const Schema& schema = *target.schema();
  std::vector<int> sources(schema.field_count(), kNoField);
  for (int field = 0; field < schema.field_count(); ++field) {
    // Indexed by target field and holding the result's column, or kNoField where the result has
    // none.
    sources[field] = result.FieldIndex(schema.fields()[field].name);
  }
  for (const int key : schema.keys()) {
    if (sources[key] == kNoField) {
      const std::string& table = target.name().empty() ? target.info().object : target.name();
      RefuseQuery("The result lacks the key field %s of table %s", schema.fields()[key].name,
                  table);
      return false;
    }
  }

  // Each row of the result as the table will hold it.
  std::vector<Record> records;
  records.reserve(result.size());
  for (const RowView row : result) {
    Record record = target.NewRecord();
    // Keys go first because the lookup below needs them in the target's own types.
    for (const int key : schema.keys()) Convert(record, key, row, sources[key]);
    if (!schema.keys().empty()) {
      // Starting from the stored row keeps the fields the result lacks: a result row (id 7, price
      // 12) over the stored (7, "Pen", 10) gives (7, "Pen", 12).
      if (const auto stored = target.FindByKeyRow(record))
        record = Record(target.schema(), *stored);
    }
    for (int field = 0; field < schema.field_count(); ++field) {
      if (sources[field] != kNoField) Convert(record, field, row, sources[field]);
    }
    records.push_back(std::move(record));
  }

  // All or nothing: a refused row puts back the rows as they were.
  const tabela before = target;
  const auto refused = [&] {
    target.SyncFrom(before);
    return false;
  };

  if (action == TableAction::kDelete) {
    for (const Record& record : records) target.Erase(record);
    return true;
  }
  if (action == TableAction::kReplace) {
    std::unordered_set<std::string> kept;
    for (const Record& record : records) kept.insert(KeyBytes(record));
    // Backwards, so that an erased row does not shift those still to be visited.
    for (int index = target.size() - 1; index >= 0; --index) {
      const Record row(target.schema(), target.GetRowAt(index));
      // Without key fields no row can be matched, so all the old ones go.
      if (schema.keys().empty() || !kept.contains(KeyBytes(row))) target.Erase(row);
    }
  }
  for (const Record& record : records) {
    const auto stored = schema.keys().empty() ? std::nullopt : target.FindByKeyRow(record);
    // A row that would not change is not written again.
    if (stored && *stored == record.view()) continue;
    // The restoring also brings back rows that a replace erased above.
    if (!target.InsertOrUpdate(record)) return refused();
  }
  return true;
}
