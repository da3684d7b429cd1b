/*
 * Moves values between a row's packed bytes and integers, doubles and texts, choosing the
 * conversion by the schema's kind for the field. Reads go through RowView, and writes end in
 * SetInt, SetDouble or SetText, which hand over to one another until the field's own kind is
 * reached. Writes bring a value to one stored form, and the comparisons, KeyBytes and byte-wise
 * equality lean on that form. FieldMatches converts the other way round, bringing the wanted value
 * to the field's kind.
 */
#include "tabledb/record.h"

#include <algorithm>
#include <cmath>

#include "core/dates.h"
#include "core/text.h"

namespace {

// The first letter decides, so "yes" and "T" are both true. Other texts count as numbers: "12" is
// true and "0" is false.
bool IsTrueText(std::string_view text) {
  const std::string trimmed = StrTrim(text);
  if (trimmed.empty()) return false;
  switch (trimmed[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
    case 'S':
    case 's': return true;
    default: return ParseInt64(trimmed) != 0;
  }
}

// Shared by SetText and FieldMatches, so a searched text is read just as a stored one was.
std::int64_t IntFromText(const FieldSpec& spec, std::string_view text) {
  if (spec.type == FieldType::kDate) return ParseDateField(text);
  if (spec.type == FieldType::kLogical) return IsTrueText(text);
  return ParseInt64(text);
}

// Equal numbers get equal bytes.
double Normalized(double value) { return value == 0 ? 0.0 : value; }

// Copies bytes because a number may sit at an unaligned offset: a text of width 30 takes 31 bytes,
// and the next field follows at once.
template <typename Number>
void Store(char* place, Number number) {
  std::memcpy(place, &number, sizeof number);
}

}  // namespace

std::string RowView::Text(int field) const {
  switch (schema_->kind(field)) {
    case ValueKind::kText: return std::string(TextView(field));
    case ValueKind::kDouble: return FormatDoubleShort(Load<double>(field));
    case ValueKind::kInteger: break;
  }
  const std::int64_t value = Load<std::int64_t>(field);
  if (schema_->fields()[field].spec.type == FieldType::kDate) {
    // Day 0 stands for no date and reads as an empty text, which ParseDateField turns back into 0.
    return value == 0 ? std::string() : DateToIsoText(static_cast<DayNumber>(value));
  }
  return std::to_string(value);
}

FieldValue RowView::Value(int field) const {
  switch (schema_->kind(field)) {
    case ValueKind::kInteger: return Load<std::int64_t>(field);
    case ValueKind::kDouble: return Load<double>(field);
    case ValueKind::kText: break;
  }
  return std::string(TextView(field));
}

std::int64_t RowView::Int(std::string_view name) const {
  const int field = schema_->FieldIndex(name);
  return field == kNoField ? 0 : Int(field);
}

double RowView::Double(std::string_view name) const {
  const int field = schema_->FieldIndex(name);
  return field == kNoField ? 0 : Double(field);
}

std::string RowView::Text(std::string_view name) const {
  const int field = schema_->FieldIndex(name);
  return field == kNoField ? std::string() : Text(field);
}

// Reached from Int() for doubles and texts. The cast drops the fraction, so a stored 2.9 reads as
// 2, whereas SetDouble rounds 2.9 to 3 when it writes to an integer field.
std::int64_t RowView::AsInt(int field) const {
  if (schema_->kind(field) == ValueKind::kDouble) {
    return static_cast<std::int64_t>(Load<double>(field));
  }
  return ParseInt64(TextView(field));
}

double RowView::AsDouble(int field) const {
  if (schema_->kind(field) == ValueKind::kInteger) {
    return static_cast<double>(Load<std::int64_t>(field));
  }
  return ParseDouble(TextView(field));
}

// The size comes from the member `schema_`, since the parameter has been moved from by then. This
// needs `schema_` to be declared before `bytes_`. Zero bytes read as 0, no date or an empty text.
Record::Record(SchemaPtr schema) : schema_(std::move(schema)), bytes_(schema_->record_size(), 0) {}

Record::Record(SchemaPtr schema, RowView row) : schema_(std::move(schema)), bytes_(row.bytes()) {}

void Record::SetInt(int field, std::int64_t value) {
  switch (schema_->kind(field)) {
    case ValueKind::kInteger:
      // Any nonzero value becomes 1, so that two true values have the same bytes: 5 is stored as
      // 1.
      if (schema_->fields()[field].spec.type == FieldType::kLogical) value = value != 0;
      return Store(Place(field), value);
    case ValueKind::kDouble: return Store(Place(field), Normalized(static_cast<double>(value)));
    case ValueKind::kText: return SetText(field, std::to_string(value));
  }
}

void Record::SetDouble(int field, double value) {
  // A NaN is neither less nor greater than any number, so CompareField would call it equal to all
  // of them and key order would break.
  if (!std::isfinite(value)) value = 0;
  switch (schema_->kind(field)) {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Going on through SetInt keeps a
    // logical field at 0 or 1.
    case ValueKind::kInteger: return SetInt(field, std::llround(value));
    case ValueKind::kDouble: return Store(Place(field), Normalized(value));
    case ValueKind::kText: return SetText(field, FormatDoubleShort(value));
  }
}

// `text` must not view this same field's bytes, because they are cleared before the copy.
void Record::SetText(int field, std::string_view text) {
  const FieldSpec& spec = schema_->fields()[field].spec;
  switch (schema_->kind(field)) {
    case ValueKind::kInteger: return SetInt(field, IntFromText(spec, text));
    case ValueKind::kDouble: return SetDouble(field, ParseDouble(text));
    case ValueKind::kText: break;
  }
  // Without a zero byte, find() gives npos and the width is the smaller of the two.
  text = text.substr(0, std::min<std::size_t>(text.find('\0'), spec.width));
  // Trimming follows the cut, so a blank left at the cut goes too: at width 3, "ab cd" becomes "ab
  // " and then "ab". For a text of blanks alone, npos + 1 wraps to 0 and leaves it empty.
  text = text.substr(0, text.find_last_not_of(' ') + 1);
  char* place = Place(field);
  // Clears the whole field, so nothing of a longer old text stays behind to spoil byte equality.
  // The field is one byte longer than its width, and that last zero is where TextView stops.
  std::fill_n(place, schema_->size(field), '\0');
  // A text never breaks the line that holds it in the file.
  std::ranges::transform(text, place, [](char c) { return c == '\r' || c == '\n' ? ' ' : c; });
}

void Record::SetValue(int field, const FieldValue& value) {
  std::visit(
      [&](const auto& given) {
        using Given = std::decay_t<decltype(given)>;
        if constexpr (std::is_same_v<Given, std::int64_t>) {
          SetInt(field, given);
        } else if constexpr (std::is_same_v<Given, double>) {
          SetDouble(field, given);
        } else {
          SetText(field, given);
        }
      },
      value);
}

void Record::SetValue(std::string_view name, const FieldValue& value) {
  const int field = schema_->FieldIndex(name);
  if (field != kNoField) SetValue(field, value);
}

// Goes through a FieldValue, so the two fields may differ in kind and the two rows in layout. A
// date travels as its day number, which is also what a text field receives.
void Record::CopyField(int field, RowView source, int source_field) {
  SetValue(field, source.Value(source_field));
}

// Both rows must have the same layout, as the kind is taken from `a` alone. Integers are compared
// rather than subtracted, since a difference could overflow.
int CompareField(RowView a, RowView b, int field) {
  switch (a.schema().kind(field)) {
    case ValueKind::kInteger: {
      const std::int64_t x = a.Int(field), y = b.Int(field);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case ValueKind::kDouble: {
      const double x = a.Double(field), y = b.Double(field);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case ValueKind::kText: break;
  }
  return a.TextView(field).compare(b.TextView(field));
}

int CompareKeys(RowView a, RowView b, std::size_t count) {
  const std::span<const int> keys = a.schema().keys();
  const std::size_t used = std::min(count, keys.size());
  for (std::size_t k = 0; k < used; ++k) {
    // The first key field that differs settles the order. With no key fields, or a count of 0, any
    // two rows are equal.
    if (const int order = CompareField(a, b, keys[k])) return order;
  }
  return 0;
}

std::string KeyBytes(RowView row) {
  std::string bytes;
  // Fields have a fixed size, so no separator is needed: "ab" then "c" cannot run together into
  // the same bytes as "a" then "bc".
  for (const int field : row.schema().keys()) bytes += row.FieldBytes(field);
  return bytes;
}

bool FieldMatches(RowView row, int field, const FieldValue& value) {
  switch (row.schema().kind(field)) {
    case ValueKind::kText: {
      const std::string* text = std::get_if<std::string>(&value);
      // Trailing blanks go because stored texts have none. The wanted text is not cut to the
      // width, so one that is too long does not match.
      const std::string wanted =
          text ? StrTrimRight(*text)
               : std::visit(
                     [](const auto& number) {
                       if constexpr (std::is_same_v<std::decay_t<decltype(number)>, double>) {
                         return FormatDoubleShort(number);
                       } else if constexpr (std::is_same_v<std::decay_t<decltype(number)>,
                                                           std::int64_t>) {
                         return std::to_string(number);
                       } else {
                         // Strings were dealt with above; this branch is here because the visitor
                         // must compile for each alternative.
                         return std::string(number);
                       }
                     },
                     value);
      return EqualsIgnoringCase(row.TextView(field), wanted);
    }
    case ValueKind::kDouble: {
      const double wanted = std::visit(
          [](const auto& given) -> double {
            if constexpr (std::is_same_v<std::decay_t<decltype(given)>, std::string>) {
              return ParseDouble(given);
            } else {
              return static_cast<double>(given);
            }
          },
          value);
      return std::fabs(row.Double(field) - wanted) < 1e-6;
    }
    case ValueKind::kInteger: break;
  }
  const std::int64_t stored = row.Int(field);
  // The wanted number is not rounded, so 2.5 matches neither 2 nor 3, although SetDouble would
  // store it as 3.
  if (const double* number = std::get_if<double>(&value)) {
    return std::fabs(static_cast<double>(stored) - *number) < 1e-6;
  }
  if (const std::string* text = std::get_if<std::string>(&value)) {
    return IntFromText(row.schema().fields()[field].spec, *text) == stored;
  }
  return std::get<std::int64_t>(value) == stored;
}

int ParseDateField(std::string_view text) {
  const std::string trimmed = StrTrim(text);
  if (trimmed.empty()) return 0;
  // The order of the tests matters: digits alone are a day number, a slash means the day comes
  // first, and what is left is tried as an ISO date.
  if (StrIsAllDigits(trimmed)) return static_cast<int>(ParseInt64(trimmed));
  if (trimmed.find('/') != std::string::npos) return ParseDmyDate(trimmed).value_or(0);
  return TryParseIsoDate(trimmed).value_or(0);
}
