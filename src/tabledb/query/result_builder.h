#pragma once

// What the query operations share: how they refuse, and how they build their results.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.h"
#include "tabledb/query/query_limits.h"
#include "tabledb/query/query_result.h"

// Queues the reason for the operator and returns it.
QueryResult RefuseQuery(std::string reason);
template <typename... Arguments>
QueryResult RefuseQuery(std::string_view format, const Arguments&... arguments) {
  return RefuseQuery(Format(format, arguments...));
}

// A refusal for what the query would cost or make.
QueryResult RefuseOverLimit(std::string reason);

// The same definitions without their key marks.
std::vector<FieldDef> WithoutKeys(std::vector<FieldDef> fields);

// Gathers the rows of a result, refusing to grow beyond the limits.
class ResultBuilder {
 public:
  // The fields lose their key marks.
  explicit ResultBuilder(std::vector<FieldDef> fields);
  explicit ResultBuilder(const tabela& keyed_model);

  const SchemaPtr& schema() const { return table_.schema(); }
  Record NewRecord() const { return table_.NewRecord(); }
  int size() const { return table_.size(); }

  // False, and nothing added, when the row would make the result too large. The row has the
  // result's layout, though perhaps with key marks.
  [[nodiscard]] bool Add(RowView row);
  QueryResult Finish(std::string_view operation);

 private:
  tabela table_;
  std::size_t row_limit_ = 0;
  bool too_large_ = false;
};

// The pieces between commas, without their blanks.
std::vector<std::string> SplitQueryList(std::string_view list);

// The field's index, or the refusal "OPERATION: Invalid field name x".
struct FieldLookup {
  int index = kNoField;
  std::optional<QueryResult> refusal;
};
FieldLookup FindQueryField(const tabela& table, std::string_view field, std::string_view operation);

// Decimal, or hexadecimal after "0x"; a sign may lead. Nothing when the text is anything else or
// does not fit.
std::optional<std::int64_t> ParseQueryInteger(std::string_view text);
std::optional<double> ParseQueryNumber(std::string_view text);
// A text given for a field, as that field holds it: dates dd/mm/yyyy, yyyy-mm-dd or a day number,
// logical values T, F or a number.
std::optional<FieldValue> ValueForField(const FieldDef& field, std::string_view text);

// Within a millionth, as FieldMatches has it.
int CompareNumbers(double a, double b);
// Equal for the fields whose values are equal, whatever their types: 5 and 5.0 and "5".
std::string MatchText(RowView row, int field);
