/*
 * Converts a row to and from one fixed-width text line, its fields side by side in schema order
 * without separators. FormatTableLine takes each field's columns from FieldText and gives up at
 * the first value that does not fit; ParseTableLine cuts the line by the same widths and hands the
 * pieces to ReadField. Reading accepts more than writing produces, such as other letters for a
 * logical field or a blank number. Line ends are left to the caller.
 */
#include "tabledb/table_line.h"

#include <cmath>

#include "core/dates.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"

namespace {

// A packed field's first column carries a leading value from 10 to 99 as this byte plus the value.
constexpr int kPackedBase = 58;
// The lead bytes thus run from 68 to 157, above the digits, the space and the minus sign, so the
// first byte alone tells a packed value from a plain one.
constexpr int kSmallestPackedLead = 10;
constexpr int kLargestPackedLead = 99;

// A text that is too long is refused, never cut, since a cut number would read back as another
// value.
std::optional<std::string> RightAligned(std::string text, int width) {
  if (std::ssize(text) > width) return std::nullopt;
  return std::string(width - text.size(), ' ') + text;
}

// Packing gains one digit. At width 4, 12345 has lead 12, byte 70, and becomes "F345"; 123456 is
// refused, and so is -1234, because a negative value is never packed.
std::optional<std::string> PackedText(std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (std::ssize(digits) <= width) return RightAligned(std::move(digits), width);
  if (value < 0 || std::ssize(digits) != width + 1) return std::nullopt;
  const int lead = (digits[0] - '0') * 10 + (digits[1] - '0');
  return static_cast<char>(kPackedBase + lead) + digits.substr(2);
}

// As "%.*f" would write the value rounded to its decimals, without "-0.00", and quicker.
std::string DecimalText(double value, int decimals) {
  // Just below 2^53, up to which a double holds every whole number exactly.
  constexpr double kExactLimit = 9e15;
  const double rounded = RoundToDecimals(value, decimals);
  double scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  if (std::fabs(rounded * scale) >= kExactLimit || decimals > 15) {
    std::string text = FormatDecimal(value, decimals);
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos) {
      text.erase(0, 1);
    }
    return text;
  }
  const std::int64_t units = std::llround(rounded * scale);
  std::string digits = std::to_string(units < 0 ? -units : units);
  // Zeros are added until one digit stands before the point: 0.05 with two decimals is 5 units,
  // padded to "005" and written "0.05".
  if (std::ssize(digits) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  if (decimals > 0) digits.insert(digits.size() - decimals, 1, '.');
  // The sign comes from the rounded units, so -0.001 with two decimals gives "0.00".
  return units < 0 ? "-" + digits : digits;
}

std::optional<std::string> FieldText(RowView row, int field) {
  const FieldSpec& spec = row.schema().fields()[field].spec;
  switch (spec.type) {
    case FieldType::kText: {
      const std::string_view text = row.TextView(field);
      // The text must not be longer than the field, or this unsigned subtraction would wrap.
      return std::string(text) + std::string(spec.width - text.size(), ' ');
    }
    case FieldType::kLogical: return std::string(1, row.Int(field) ? 'T' : 'F');
    case FieldType::kDate: {
      const std::int64_t day = row.Int(field);
      // Day 0 means no date and is written blank, which ReadField turns back into 0.
      if (day == 0) return std::string(spec.width, ' ');
      const PackedDate date = DayNumberToDate(static_cast<DayNumber>(day));
      // The range is tested on the 64-bit value, as the cast above could make a valid date of one
      // that is too large.
      if (day < 0 || day > INT32_MAX || !IsValidDate(date)) return std::nullopt;
      return RightAligned(Format("%02d/%02d/%04d", date.day, date.month, date.year), spec.width);
    }
    case FieldType::kPacked: return PackedText(row.Int(field), spec.width);
    case FieldType::kNumber:
    case FieldType::kMoney: break;
  }
  if (row.schema().kind(field) == ValueKind::kInteger) {
    return RightAligned(std::to_string(row.Int(field)), spec.width);
  }
  return RightAligned(DecimalText(row.Double(field), spec.decimals), spec.width);
}

// Accepts "-5", ".5" and "5." where a fraction is allowed, and refuses "-", "+5" and "1.2.3". An
// empty part has to pass StrIsAllDigits, since a whole number has an empty fraction.
bool IsNumberText(std::string_view text, bool fraction_allowed) {
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t point = fraction_allowed ? text.find('.') : std::string_view::npos;
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  return (!whole.empty() || !fraction.empty()) && StrIsAllDigits(whole) && StrIsAllDigits(fraction);
}

// The text must not be empty, because some types look at its first character; ParseTableLine skips
// fields of width zero.
bool ReadField(std::string_view text, Record& record, int field) {
  const FieldSpec& spec = record.view().schema().fields()[field].spec;
  switch (spec.type) {
    case FieldType::kText: record.SetText(field, text); return true;
    case FieldType::kLogical:
      switch (text[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
        case 'S':
        case 's':
        case '1': record.SetInt(field, 1); return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
        case '0':
        case ' ': record.SetInt(field, 0); return true;
        default: return false;
      }
    case FieldType::kDate: {
      const std::string trimmed = StrTrim(text);
      const int day = ParseDateField(trimmed);
      record.SetInt(field, day);
      // A result of 0 is accepted only for a blank field or "0"; from other text it means that the
      // date could not be read.
      return day != 0 || trimmed.empty() || trimmed == "0";
    }
    case FieldType::kPacked: {
      // Unsigned, since the larger lead bytes exceed 127 and would be negative in a signed char.
      const auto first = static_cast<std::uint8_t>(text[0]);
      if (first >= kPackedBase + kSmallestPackedLead && first <= kPackedBase + kLargestPackedLead) {
        const std::string_view rest = text.substr(1);
        if (!StrIsAllDigits(rest)) return false;
        // Undoes PackedText: "F345" gives 70 - 58 = 12, then "345", so 12345.
        record.SetText(field, std::to_string(first - kPackedBase) + std::string(rest));
        return true;
      }
      break;
    }
    case FieldType::kNumber:
    case FieldType::kMoney: break;
  }
  const std::string trimmed = StrTrim(text);
  if (trimmed.empty()) {
    record.SetInt(field, 0);
    return true;
  }
  if (!IsNumberText(trimmed, record.view().schema().kind(field) == ValueKind::kDouble)) {
    return false;
  }
  record.SetText(field, trimmed);
  return true;
}

}  // namespace

int LineWidth(const Schema& schema) {
  int width = 0;
  for (const FieldDef& field : schema.fields()) width += field.spec.width;
  return width;
}

// `unfit_field` is set only on failure, to the index of the first field that does not fit.
std::optional<std::string> FormatTableLine(RowView row, int* unfit_field) {
  std::string line;
  line.reserve(LineWidth(row.schema()));
  for (int field = 0; field < row.schema().field_count(); ++field) {
    const std::optional<std::string> text = FieldText(row, field);
    if (!text) {
      if (unfit_field) *unfit_field = field;
      return std::nullopt;
    }
    line += *text;
  }
  return line;
}

bool ParseTableLine(std::string_view line, Record& record) {
  const Schema& schema = record.view().schema();
  // With the length checked here, each substr below stays within the line. On a later failure the
  // record keeps the fields already read.
  if (std::ssize(line) != LineWidth(schema)) return false;
  std::size_t column = 0;
  for (int field = 0; field < schema.field_count(); ++field) {
    const int width = schema.fields()[field].spec.width;
    if (width > 0 && !ReadField(line.substr(column, width), record, field)) return false;
    column += width;
  }
  return true;
}

std::string TableFilePath(std::string_view table_name) {
  // Dots must go first, or those made from underscores would become backslashes too.
  // "files.data.param" gives "files\data\param.000", while "a.b_c" gives "a\b.c" with no ".000".
  std::string path = ReplaceAll(table_name, ".", "\\");
  if (path.find('_') != std::string::npos) return ReplaceAll(path, "_", ".");
  return path + ".000";
}
