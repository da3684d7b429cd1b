/*
 * Keeps the stored queries in one map for the whole process, filled from a table that holds a
 * query as several rows. Loading empties the map and rebuilds each text by joining its lines;
 * finding trims and lower-cases the name the same way, so both sides must keep that rule.
 */
#include "tabledb/query/stored_queries.h"

#include <map>

#include "core/text.h"
#include "tabledb/row_fields.h"
#include "tabledb/table.h"

namespace {

// One line of a stored query.
struct StoredQueryRow {
  // clang-format off
  TABLE_FIELDS(StoredQueryRow,
    (std::string, name, C(20).Key()),
    (int,         line, N(4).Key()),
    (std::string, text, C(250)))
  // clang-format on
};

std::map<std::string, std::string>& StoredQueries() {
  static std::map<std::string, std::string> queries;  // By lower-cased name.
  return queries;
}

}  // namespace

bool LoadStoredQueries() {
  std::map<std::string, std::string>& queries = StoredQueries();
  queries.clear();
  Table<StoredQueryRow> rows(TableInfo{.object = "storedp", .name = "files.data.storedp"});
  const bool sound = rows.Open();
  for (const StoredQueryRow& row : rows) {
    std::string& text = queries[ToLower(StrTrim(row.name))];
    // Lines "a" and "b" become "a\nb"; blank lines before the first text add no break.
    if (!text.empty()) text += '\n';
    text += row.text;
  }
  return sound;
}

std::optional<std::string> FindStoredQuery(std::string_view name) {
  const auto found = StoredQueries().find(ToLower(StrTrim(name)));
  if (found == StoredQueries().end()) return std::nullopt;
  // A copy, so it outlives a later reload.
  return found->second;
}
