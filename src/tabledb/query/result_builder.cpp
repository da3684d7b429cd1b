/*
 * Holds what the query operations have in common: refusals that are both queued and returned, a
 * builder that stops a result at its size limit, and the reading of numbers, dates and field
 * values from text. An operation creates a ResultBuilder, adds rows until Add returns false or the
 * rows run out, and calls Finish last, which moves the table out. Text is tried from the strictest
 * reading to the loosest: ParseQueryNumber begins with ParseQueryInteger, and ValueForField falls
 * back on both.
 */
#include "tabledb/query/result_builder.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/dates.h"
#include "core/error_queue.h"
#include "core/text.h"

QueryResult RefuseQuery(std::string reason) {
  // Queued first, because the next line moves the text away.
  QueueErrorDialog(ErrorType::kDatabase, reason);
  return QueryResult::Failure(std::move(reason));
}

QueryResult RefuseOverLimit(std::string reason) {
  QueueErrorDialog(ErrorType::kDatabase, reason);
  return QueryResult::Failure(std::move(reason), true);
}

std::vector<FieldDef> WithoutKeys(std::vector<FieldDef> fields) {
  for (FieldDef& field : fields) field.spec.key = false;
  return fields;
}

namespace {

std::size_t RowLimit(const tabela& table) {
  // The minimum of one byte keeps a table without fields from dividing by zero. With records of
  // 100 bytes the limit is 671'088 rows, as 64 << 20 is 67'108'864.
  const std::size_t record_size = std::max<std::size_t>(1, table.schema()->record_size());
  return kQueryLimits.result_bytes / record_size;
}

}  // namespace

ResultBuilder::ResultBuilder(std::vector<FieldDef> fields)
    : table_(WithoutKeys(std::move(fields))), row_limit_(RowLimit(table_)) {}

ResultBuilder::ResultBuilder(const tabela& keyed_model)
    : table_(keyed_model.schema()), row_limit_(RowLimit(table_)) {}

bool ResultBuilder::Add(RowView row) {
  if (static_cast<std::size_t>(table_.size()) >= row_limit_) {
    too_large_ = true;
    return false;
  }
  // The row's bytes are paired with the result's own schema and not checked against it here, which
  // is why the two layouts must agree.
  table_.Append(RowView(*table_.schema(), row.bytes().data()));
  return true;
}

QueryResult ResultBuilder::Finish(std::string_view operation) {
  // The rows gathered so far are dropped, so that no caller takes a cut-off table for a whole one.
  if (too_large_) return RefuseOverLimit(Format("%s: result too large", operation));
  return std::move(table_);
}

std::vector<std::string> SplitQueryList(std::string_view list) {
  std::vector<std::string> pieces = Split(list, ',');
  for (std::string& piece : pieces) piece = StrTrim(piece);
  return pieces;
}

FieldLookup FindQueryField(const tabela& table, std::string_view field,
                           std::string_view operation) {
  const int index = table.FieldIndex(StrTrim(field));
  if (index != kNoField) return {index, std::nullopt};
  return {kNoField, RefuseQuery("%s: Invalid field name %s", operation, field)};
}

std::optional<std::int64_t> ParseQueryInteger(std::string_view text) {
  std::string trimmed = StrTrim(text);
  std::string_view digits = trimmed;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  // Reading into an unsigned number accepts no further sign, so "--5" is refused, and `end` must
  // reach the last character, which refuses "5a".
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
  // A negative number may be one larger in magnitude: -9223372036854775808 fits and
  // 9223372036854775808 does not. That one value has its own case below, since its magnitude does
  // not fit the signed type.
  if (magnitude > kLargest + (negative ? 1 : 0)) return std::nullopt;
  if (negative)
    return magnitude == kLargest + 1 ? std::numeric_limits<std::int64_t>::min()
                                     : -static_cast<std::int64_t>(magnitude);
  return static_cast<std::int64_t>(magnitude);
}

std::optional<double> ParseQueryNumber(std::string_view text) {
  if (const auto integer = ParseQueryInteger(text)) return static_cast<double>(*integer);
  const std::string trimmed = StrTrim(text);
  std::string_view digits = trimmed;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double number = 0;
  // The fixed format takes no exponent, so "1e3" is refused. An integer too large for 64 bits,
  // such as 9223372036854775808, is read here as a double.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number,
                                            std::chars_format::fixed);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
      !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

// A text that is no date, or neither T nor F, falls through to the readings as a number. An
// integer field can therefore yield a double: "2.5" comes back as 2.5, and callers must expect
// either kind.
std::optional<FieldValue> ValueForField(const FieldDef& field, std::string_view text) {
  if (field.kind() == ValueKind::kText) return std::string(text);
  if (field.spec.type == FieldType::kLogical) {
    // As the file writes it, or as a number.
    const std::string letter = ToUpper(StrTrim(text));
    if (letter == "T" || letter == "F") return std::int64_t{letter == "T"};
  }
  if (field.spec.type == FieldType::kDate) {
    if (const auto day = ParseDmyDate(StrTrim(text))) return std::int64_t{*day};
    if (const auto day = TryParseIsoDate(StrTrim(text))) return std::int64_t{*day};
  }
  if (field.kind() == ValueKind::kInteger) {
    if (const auto integer = ParseQueryInteger(text)) return *integer;
  }
  if (const auto number = ParseQueryNumber(text)) return *number;
  return std::nullopt;
}

int CompareNumbers(double a, double b) {
  // 1.0000004 equals 1, while 1.00001 is greater.
  if (std::fabs(a - b) < 1e-6) return 0;
  return a < b ? -1 : 1;
}

std::string MatchText(RowView row, int field) {
  switch (row.schema().kind(field)) {
    case ValueKind::kInteger: return std::to_string(row.Int(field));
    case ValueKind::kDouble: {
      const double value = row.Double(field);
      const double whole = std::round(value);
      // 4.9999999 becomes "5", by the same tolerance as in CompareNumbers. The bound of 9e18 keeps
      // the cast within 64 bits, whose largest value is about 9.22e18.
      if (std::fabs(value - whole) < 1e-6 && std::fabs(whole) < 9e18) {
        return std::to_string(static_cast<std::int64_t>(whole));
      }
      return FormatDoubleShort(value);
    }
    case ValueKind::kText: return std::string(row.TextView(field));
  }
  return {};
}
