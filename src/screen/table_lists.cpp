/*
 * Turns table rows into list items or memo text. FillListaFromTable takes the fields by position,
 * while FillListaCodeName and para_lista look them up by name and cope with missing ones.
 * CopyCheckedRows goes the other way, from marked items back to rows, and pairs them by index.
 */
#include "screen/table_lists.h"

#include <algorithm>

#include "core/text.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/memo.h"
#include "tabledb/config_keys.h"

namespace {

// The fields from `first` to before `end`, parted by tabs.
std::string Columns(RowView row, int first, int end) {
  std::string text;
  for (int field = first; field < end; ++field) {
    if (field > first) text += '\t';
    text += row.Text(field);
  }
  return text;
}

}  // namespace

void LoadListaFromTable(const tabela& table, Lista& list) {
  FillListaFromTable(table, list, false, true);
}

void FillListaFromTable(const tabela& table, Lista& list, bool amount_field, bool clear) {
  if (clear) list.Clear();
  const int fields = table.field_count();
  // Without fields there is no code to read from field 0.
  if (fields == 0) return;
  // With four fields and an amount, text_end is 3: fields 1 and 2 are columns and field 3 the
  // amount. A single field is the code, so it is not taken as an amount.
  const int text_end = amount_field && fields > 1 ? fields - 1 : fields;
  for (const RowView row : table) {
    ListItem item{.text = Columns(row, 1, text_end), .code = row.Int(0)};
    if (text_end < fields) item.amount = row.Double(text_end);
    list.AddItem(std::move(item));
  }
}

tabela CopyCheckedRows(const tabela& source, const Lista& list) {
  tabela checked(source.schema());
  // Items and rows are paired by index, so the list must be in the table's order from its first
  // item. A list from FillListaCodeName, sorted and perhaps with rows left out, would give the
  // wrong rows.
  const int rows = std::min(source.size(), list.size());
  for (int index = 0; index < rows; ++index) {
    if (list.items()[index].marked) checked.Append(source.GetRowAt(index));
  }
  return checked;
}

bool RunQueryToLista(Lista& list, std::string_view query, const Ini* parameters,
                     const QueryInputs& inputs) {
  const QueryResult result = RunQuery(query, parameters, inputs);
  // Loaded before ok() is looked at, so the old items go even when the query failed.
  LoadListaFromTable(result.table(), list);
  return result.ok();
}

void FillListaCodeName(Lista& list, const tabela& table, std::string_view name_field,
                       bool show_deleted) {
  list.Clear();
  const int name = table.FieldIndex(name_field);
  const int code = table.FieldIndex("code");
  const int deleted = table.FieldIndex("deleted");
  // The list is already cleared, so a table without the name field leaves it empty.
  if (name == kNoField) return;
  const bool shows_deleted = show_deleted && IsConfigOn("GSFANU");

  std::vector<ListItem> items;
  for (const RowView row : table) {
    const bool is_deleted = deleted != kNoField && row.Int(deleted) != 0;
    if (is_deleted && !shows_deleted) continue;
    items.push_back({.text = row.Text(name),
                     .code = code == kNoField ? 0 : row.Int(code),
                     .colour = is_deleted ? colour::kCancelledRow : colour::kNormalRow});
  }
  // Stable, so rows whose names compare equal keep the table's order.
  std::ranges::stable_sort(items, [](const ListItem& a, const ListItem& b) {
    return CompareTextFolded(a.text, b.text) < 0;
  });
  for (ListItem& item : items) list.AddItem(std::move(item));
}

void para_lista(const tabela& table, Lista& list, std::string_view text_fields,
                std::string_view code_field, std::int64_t multiplier, std::int64_t offset,
                std::span<const ListaFilter> filters) {
  list.Clear();
  std::vector<FieldMatch> matches;
  for (const ListaFilter& filter : filters) {
    const int field = table.FieldIndex(filter.field);
    if (field == kNoField) return;  // No row has a field that the table lacks.
    matches.push_back({field, filter.value});
  }
  // A text field that the table lacks is left out, unlike a filter's field, which leaves the whole
  // list empty.
  std::vector<int> shown;
  for (const std::string& name : Split(text_fields, ',')) {
    const int field = table.FieldIndex(StrTrim(name));
    if (field != kNoField) shown.push_back(field);
  }
  const int code = code_field.empty() ? kNoField : table.FieldIndex(code_field);

  for (const int index : table.MatchingRows(matches)) {
    const RowView row = table.GetRowAt(index);
    std::string text;
    for (const int field : shown) {
      if (!text.empty()) text += '\t';
      text += row.Text(field);
    }
    // The index is the row's place in the table, not among the matches. It also stands in when the
    // table lacks the code field. With offset 1000 and multiplier 10, a base of 7 gives the code
    // 1070.
    const std::int64_t base = code == kNoField ? index : row.Int(code);
    // Wrapping, as the code of a row can be anything.
    const auto code_value =
        static_cast<std::uint64_t>(offset) +
        static_cast<std::uint64_t>(multiplier) * static_cast<std::uint64_t>(base);
    list.AddItem(text, static_cast<CommandCode>(code_value));
  }
}

void ShowTableMatchesInMemo(Memo& memo, const tabela& table, std::string_view text) {
  constexpr int kMostRows = 50;
  // Stays kNoField when the table has no text field, and the memo is then set to an empty text.
  int field = kNoField;
  for (int f = 0; f < table.field_count() && field == kNoField; ++f) {
    if (table.schema()->kind(f) == ValueKind::kText) field = f;
  }
  // Words are matched as parts of the field and in any order: "sou tom" finds "Tomato Soup".
  // Without words every row matches, so the first 50 are shown.
  std::vector<std::string> words;
  for (const std::string& word : Split(FoldText(text), ' ')) {
    if (!word.empty()) words.push_back(word);
  }

  std::vector<std::string> lines;
  if (field != kNoField) {
    for (const RowView row : table) {
      const std::string folded = FoldText(row.TextView(field));
      const bool holds_all = std::ranges::all_of(
          words, [&](const std::string& word) { return folded.find(word) != std::string::npos; });
      if (!holds_all) continue;
      lines.push_back(row.Text(field));
      if (std::ssize(lines) == kMostRows) break;
    }
  }
  memo.SetText(Join(lines, "\n"));
}
