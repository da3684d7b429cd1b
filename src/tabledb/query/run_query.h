#pragma once

// Runs a text of the query language. The operations, in any case:
//
//   Filter(t, field, op, value)       op: = <> < <= > >=
//   Filter(t, field, IN, u, field)    and NOT IN
//   Select(t, field, ...)             Sort(t, field, asc, field, desc, ...)
//   Group(t, op, ...)                 one of GROUP SUM COUNT AVERAGE MIN MAX SUB a field
//   InnerJoin(a, b, field_a, field_b) LeftJoin(a, b, field_a, field_b)
//   Union(a, b, ...)                  Unite(a, b, ...)
//   First(t, n)                       Cast(t, template)
//   NameFields(t, name, ...)          AddRPNField(t, name, word, ...)
//   Field(name, type, key, width, decimals)
//   AddRecord(t, value, ...)          Query(n)
//
// A word names a table of the dictionary, a table bound earlier by "name = query" or a stored
// query. Numbers may be hexadecimal ("0x100") and dates read dd/mm/yyyy. A word that is a key of
// the parameters is replaced by its value and read again, even where it names a table. A text in
// double quotes passes through the translator.
//
// A query only reads: it makes new tables and changes none. Its size, depth and cost are bounded,
// so that one that comes from outside cannot exhaust the terminal.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ini.h"
#include "tabledb/query/query_result.h"

// The tables that "Query(n)" names, counted from 0.
using QueryInputs = std::vector<const tabela*>;
// The word that names input table `index`, as a parameter's value too: "Query(3)".
std::string QueryInputName(int index);
// TranslateText when empty.
using QueryTranslator = std::function<std::string(std::string_view)>;

// What the queries of one caller share, so that many queries at once cost no more than one may:
// the rows handled, the bytes made and the steps of all of them count against one query's
// limits, and none goes on after the deadline of the millisecond clock.
struct QueryAllowance {
  std::int64_t rows_handled = 0;
  std::size_t bytes_made = 0;
  std::int64_t steps = 0;
  std::int64_t deadline_ms = INT64_MAX;
};

// A failure is queued for the operator, and returned.
QueryResult RunQuery(std::string_view text, const Ini* parameters = nullptr,
                     const QueryInputs& inputs = {}, const QueryTranslator& translator = {},
                     QueryAllowance* shared = nullptr);
// The first field of the first row, or `missing` when there is none or the query fails.
std::int64_t RunQueryInt(std::string_view text, std::int64_t missing,
                         const Ini* parameters = nullptr, const QueryInputs& inputs = {});
