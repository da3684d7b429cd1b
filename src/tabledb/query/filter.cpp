/*
 * Keeps the rows of a table whose field compares as asked with a value, or whose field occurs (or
 * does not occur) in a field of another table. The public functions only wrap their value or set a
 * flag. FilterByValue converts the value once to suit the field, then picks a text, whole-number
 * or floating-point comparison. Both kinds of filter end in KeepRows, which copies the matching
 * rows in table order.
 */
#include <cmath>
#include <unordered_set>

#include "core/text.h"
#include "tabledb/query/operations.h"
#include "tabledb/query/result_builder.h"

std::optional<FilterOperator> FilterOperatorFromCode(int code) {
  // An operator comes either as a number from 0 to 5 or as its character code. The two cannot
  // collide, since the characters used lie well above 5; 2 and 5 have no character form.
  switch (code) {
    case 0:
    case '<': return FilterOperator::kLess;
    case 1:
    case '=': return FilterOperator::kEqual;
    case 2: return FilterOperator::kLessOrEqual;
    case 3:
    case '>': return FilterOperator::kGreater;
    case 4:
    case '!': return FilterOperator::kNotEqual;
    case 5: return FilterOperator::kGreaterOrEqual;
    default: return std::nullopt;
  }
}

std::optional<FilterOperator> FilterOperatorFromText(std::string_view text) {
  static constexpr std::pair<std::string_view, FilterOperator> kOperators[] = {
      {"=", FilterOperator::kEqual},   {"<>", FilterOperator::kNotEqual},
      {"<", FilterOperator::kLess},    {"<=", FilterOperator::kLessOrEqual},
      {">", FilterOperator::kGreater}, {">=", FilterOperator::kGreaterOrEqual}};
  const std::string trimmed = StrTrim(text);
  for (const auto& [name, op] : kOperators) {
    // The whole trimmed text has to match, so "<=" is not taken for "<" although that comes
    // earlier in the list; "=<" gives nothing.
    if (trimmed == name) return op;
  }
  return std::nullopt;
}

namespace {

constexpr std::string_view kFilter = "FILTER";

// Only the sign of the comparison counts: for kLessOrEqual both -1 and 0 hold, and 1 does not.
bool Holds(FilterOperator op, int comparison) {
  switch (op) {
    case FilterOperator::kLess: return comparison < 0;
    case FilterOperator::kEqual: return comparison == 0;
    case FilterOperator::kLessOrEqual: return comparison <= 0;
    case FilterOperator::kGreater: return comparison > 0;
    case FilterOperator::kNotEqual: return comparison != 0;
    case FilterOperator::kGreaterOrEqual: return comparison >= 0;
  }
  return false;
}

template <typename Number>
int Compare(Number a, Number b) {
  // Compares instead of subtracting, as the difference of two distant 64-bit numbers could
  // overflow.
  return a < b ? -1 : (b < a ? 1 : 0);
}

template <typename Keep>
QueryResult KeepRows(const tabela& table, const Keep& keep) {
  ResultBuilder result(table.fields());
  const RowStore& rows = table.rows();
  for (int index = 0; index < rows.size(); ++index) {
    const RowView row = rows[index];
    // The condition is tested first, so Add sees only matching rows, and a false from it ends the
    // scan.
    if (keep(row) && !result.Add(row)) break;
  }
  return result.Finish(kFilter);
}

QueryResult FilterByValue(const tabela& table, std::string_view field, FilterOperator op,
                          const FieldValue& value) {
  // A table without fields gives an empty table at once, before the field name could be refused.
  if (table.field_count() == 0) return tabela();
  const FieldLookup found = FindQueryField(table, field, kFilter);
  if (found.refusal) return *found.refusal;
  const int index = found.index;
  const FieldDef& def = table.GetFieldDef(index);

  // The value as the field holds it, read once.
  std::optional<FieldValue> operand;
  if (const auto* text = std::get_if<std::string>(&value)) {
    // Text is read by the field's own definition, the one conversion here that can fail.
    operand = ValueForField(def, *text);
  } else if (def.kind() == ValueKind::kText) {
    // A number against a text field becomes text, so 10 is compared as "10".
    operand = std::holds_alternative<std::int64_t>(value)
                  ? std::to_string(std::get<std::int64_t>(value))
                  : FormatDoubleShort(std::get<double>(value));
  } else {
    operand = value;
  }
  // Only a text value can leave the operand empty, so getting the string from the value below
  // cannot throw.
  if (!operand) {
    return RefuseQuery("%s: Invalid value %s for field %s", kFilter, std::get<std::string>(value),
                       def.name);
  }

  if (const auto* text = std::get_if<std::string>(&*operand)) {
    // Texts compare character by character, with regard to case; "10" therefore sorts before "9".
    return KeepRows(table,
                    [&](RowView row) { return Holds(op, row.TextView(index).compare(*text)); });
  }
  // Whole numbers compare as 64-bit integers, without the rounding that large ones would suffer as
  // doubles. A fractional operand on a whole field goes on to the comparison below, so 2.5 is not
  // cut to 2.
  if (def.kind() == ValueKind::kInteger && std::holds_alternative<std::int64_t>(*operand)) {
    const std::int64_t number = std::get<std::int64_t>(*operand);
    return KeepRows(table, [&](RowView row) { return Holds(op, Compare(row.Int(index), number)); });
  }
  // Reached when the field or the operand is a double; a whole operand is widened to match.
  const double number = std::holds_alternative<double>(*operand)
                            ? std::get<double>(*operand)
                            : static_cast<double>(std::get<std::int64_t>(*operand));
  return KeepRows(
      table, [&](RowView row) { return Holds(op, CompareNumbers(row.Double(index), number)); });
}

QueryResult FilterByMembership(const tabela& table, std::string_view field, const tabela& other,
                               std::string_view other_field, bool member) {
  if (table.field_count() == 0) return tabela();
  const FieldLookup found = FindQueryField(table, field, kFilter);
  if (found.refusal) return *found.refusal;

  // A table without fields holds no value.
  std::unordered_set<std::string> values;
  // When the other table has no fields the set stays empty: "in" then keeps no row and "not in"
  // keeps all of them. The other field's name is not looked up.
  if (other.field_count() > 0) {
    const FieldLookup other_found = FindQueryField(other, other_field, kFilter);
    if (other_found.refusal) return *other_found.refusal;
    const RowStore& other_rows = other.rows();
    for (int index = 0; index < other_rows.size(); ++index) {
      // Both sides go through MatchText, so they must keep using the same function to find each
      // other. Repeated values collapse in the set.
      values.insert(MatchText(other_rows[index], other_found.index));
    }
  }
  // One test serves both directions: with the values 1 and 2, a row holding 3 gives false, which
  // is dropped when member is true and kept when it is false.
  return KeepRows(
      table, [&](RowView row) { return values.contains(MatchText(row, found.index)) == member; });
}

}  // namespace

QueryResult FilterTableByInt(const tabela& table, std::string_view field, FilterOperator op,
                             std::int64_t value) {
  return FilterByValue(table, field, op, value);
}

QueryResult FilterTableByDouble(const tabela& table, std::string_view field, FilterOperator op,
                                double value) {
  return FilterByValue(table, field, op, value);
}

QueryResult FilterTableByText(const tabela& table, std::string_view field, FilterOperator op,
                              std::string_view value) {
  // The view is copied into a std::string, the text type that FilterByValue looks for in the
  // value.
  return FilterByValue(table, field, op, std::string(value));
}

QueryResult FilterTableInTable(const tabela& table, std::string_view field, const tabela& other,
                               std::string_view other_field) {
  return FilterByMembership(table, field, other, other_field, true);
}

QueryResult FilterTableNotInTable(const tabela& table, std::string_view field, const tabela& other,
                                  std::string_view other_field) {
  return FilterByMembership(table, field, other, other_field, false);
}
