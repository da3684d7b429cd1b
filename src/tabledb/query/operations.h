#pragma once

// The operations of the query language, each of which makes a new table from others and leaves
// them as they are. A result has no key, so its rows stand in the order that the operation gives
// them and equal rows are all kept; only a table made by MakeFieldTable has the key it declares.
// Every refusal is queued for the operator and returned.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tabledb/query/query_result.h"
#include "tabledb/tabela.h"

enum class FilterOperator {
  kLess = 0,
  kEqual = 1,
  kLessOrEqual = 2,
  kGreater = 3,
  kNotEqual = 4,
  kGreaterOrEqual = 5,
};

// Either coding that callers use: a number 0 to 5, or one of the characters '<', '=', '>' and '!'
// (not equal).
std::optional<FilterOperator> FilterOperatorFromCode(int code);
// "=", "<>", "<", "<=", ">" or ">=".
std::optional<FilterOperator> FilterOperatorFromText(std::string_view text);

// The rows whose field compares true with the value, in the table's order. The value is read as
// the field's type: a text for a text field, a number or a date for the others. Texts compare byte
// by byte, and numbers with decimals within a millionth.
QueryResult FilterTableByInt(const tabela& table, std::string_view field, FilterOperator op,
                             std::int64_t value);
QueryResult FilterTableByDouble(const tabela& table, std::string_view field, FilterOperator op,
                                double value);
QueryResult FilterTableByText(const tabela& table, std::string_view field, FilterOperator op,
                              std::string_view value);
// The rows whose field's value occurs (or does not) in the other table's field.
QueryResult FilterTableInTable(const tabela& table, std::string_view field, const tabela& other,
                               std::string_view other_field);
QueryResult FilterTableNotInTable(const tabela& table, std::string_view field, const tabela& other,
                                  std::string_view other_field);

// Only these fields, in this order: "code,short_name".
QueryResult SelectFields(const tabela& table, std::string_view fields);
QueryResult SelectFields(const tabela& table, std::span<const std::string> fields);
// The same rows, with the first fields renamed in order: "code,name".
QueryResult NameFields(const tabela& table, std::string_view names);
QueryResult NameFields(const tabela& table, std::span<const std::string> names);
// Each field converted to the type of the template's field at the same position.
QueryResult CastTable(const tabela& table, const tabela& model);

struct SortKey {
  std::string field;
  bool ascending = true;
};
// Stable. Texts are in alphabetical order, without regard to case or accents.
QueryResult SortTable(const tabela& table, std::string_view field, bool ascending);
QueryResult SortTable(const tabela& table, std::span<const SortKey> keys);

enum class GroupOperation { kGroup, kSum, kCount, kAverage, kMin, kMax, kSub };
std::optional<GroupOperation> GroupOperationFromName(std::string_view name);
// One operation a field: "GROUP,GROUP,SUM". The rows with equal GROUP fields become one, in the
// order of those fields, and the other fields are folded; SUB is the negated sum. Without a GROUP
// field there is one row, which reads 0 when there were none. The fields keep their names.
QueryResult GroupTable(const tabela& table, std::string_view operations);
QueryResult GroupTable(const tabela& table, std::span<const GroupOperation> operations);

// The left table's fields, then the right one's, for each pair of rows whose fields are equal, in
// the left table's order. The left join keeps a left row without a match, with a zero right part.
QueryResult JoinTablesInner(const tabela& left, const tabela& right, std::string_view left_field,
                            std::string_view right_field);
QueryResult JoinTablesLeft(const tabela& left, const tabela& right, std::string_view left_field,
                           std::string_view right_field);
// The rows of `first` and then those of `second`, which must have as many fields of the same
// types. A field takes the larger width and decimals of the two.
QueryResult UnionTables(const tabela& first, const tabela& second);
// The two side by side, row by row; the shorter one reads zero beyond its end.
QueryResult UniteTwoTables(const tabela& left, const tabela& right);
QueryResult TakeFirstRows(const tabela& table, std::int64_t count);

// Adds a field computed for each row from words in reverse Polish notation: field names, numbers,
// ADD, SUB, MUL, DIV, NEG, ABS and ROUNDMONEY, such as "quantity,price,MUL,NEG". The field holds
// an integer when every word is one and nothing divides or rounds; a division by zero gives 0.
QueryResult AddRPNField(const tabela& table, std::string_view name, std::string_view words);
QueryResult AddRPNField(const tabela& table, std::string_view name,
                        std::span<const std::string> words);

// A table of one field and no rows. `type` is the file's letter; for N and M `width` counts the
// digits before the point.
QueryResult MakeFieldTable(std::string_view name, std::string_view type, bool key, int width,
                           int decimals);
// The table's rows, and after them rows of these values in field order; values beyond a multiple
// of the field count begin a row whose other fields are zero. A row replaces one with its key.
QueryResult AddRecords(const tabela& table, std::span<const std::string> values);
