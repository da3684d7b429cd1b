/*
 * Turns one field value into the text of a listing column, as a short format text directs. The
 * format is parsed into a kind, an alignment and parameters; the kind picks how the value is read,
 * converted and padded. A value may arrive as text, integer or double whatever the kind, so small
 * converters bridge the three.
 */
#include "tabledb/query/value_format.h"

#include <cmath>

#include "core/dates.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/money_display.h"

namespace {

struct ColumnFormat {
  char kind = 'C';
  char align = 0;  // 0 for the kind's own.
  std::vector<std::string> parameters;
};

// "F:R.2" gives kind F, alignment R and the parameter "2". An empty format is a plain text, and
// without a colon whatever follows the first letter is ignored. Parameters are read only after an
// alignment letter.
ColumnFormat ParseFormat(std::string_view text) {
  ColumnFormat format;
  const std::string trimmed = StrTrim(text);
  std::string_view rest = trimmed;
  if (rest.empty()) return format;
  format.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(rest.front())));
  rest.remove_prefix(1);
  if (!TakePrefix(rest, ":") || rest.empty()) return format;
  format.align = static_cast<char>(std::toupper(static_cast<unsigned char>(rest.front())));
  rest.remove_prefix(1);
  if (TakePrefix(rest, ".")) format.parameters = Split(rest, '.');
  return format;
}

std::string AsText(const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  return FormatDoubleShort(std::get<double>(value));
}

double AsDouble(const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return ParseDouble(*text);
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  return std::get<double>(value);
}

std::int64_t AsInteger(const FieldValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return ParseInt64(*text);
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return *integer;
  const double rounded = RoundToWhole(std::get<double>(value));
  // Written as a negation so that NaN fails it too. The bound lies just under the 64-bit limit,
  // beyond which the cast is undefined: 1e19 gives 0.
  if (!(std::fabs(rounded) < 9.2e18)) return 0;
  return static_cast<std::int64_t>(rounded);
}

int Decimals(const ColumnFormat& format) {
  if (format.parameters.empty()) return 2;
  // Held to 0 to 9, so "F:R.12" shows 9 decimals.
  return std::clamp(ParseInt(format.parameters[0]), 0, 9);
}

std::string Aligned(std::string text, char align, bool number, int width) {
  if (width <= 0) return text;
  const std::size_t size = static_cast<std::size_t>(width);
  if (text.size() >= size) {
    if (!number) text.resize(size);
    return text;
  }
  const std::size_t gap = size - text.size();
  // A letter other than R or C pads on the right, even for a number. Centring puts the odd blank
  // on the right: a gap of 5 splits into 2 and 3.
  switch (align ? align : (number ? 'R' : 'L')) {
    case 'R': return std::string(gap, ' ') + text;
    case 'C': return std::string(gap / 2, ' ') + text + std::string(gap - gap / 2, ' ');
    default: return text + std::string(gap, ' ');
  }
}

}  // namespace

// Must agree with how FormatValueBySpec reads each kind; dates and labels count as integers here.
ValueKind ValueKindOfFormat(std::string_view format) {
  switch (ParseFormat(format).kind) {
    case 'C':
    case 'T': return ValueKind::kText;
    case 'F':
    case 'M': return ValueKind::kDouble;
    default: return ValueKind::kInteger;
  }
}

std::string FormatValueBySpec(const FieldValue& value, std::string_view text, int width) {
  const ColumnFormat format = ParseFormat(text);
  switch (format.kind) {
    // A negative width would otherwise become a huge count.
    case 'S': return std::string(std::max(width, 0), ' ');
    case 'N': return "\n";
    case 'C':
    case 'T': return Aligned(AsText(value), format.align, false, width);
    case 'F':
      return Aligned(FormatDecimal(AsDouble(value), Decimals(format)), format.align, true, width);
    case 'M': return Aligned(FormatMoneyForDisplay(AsDouble(value)), format.align, true, width);
    case 'D': {
      const std::int64_t day = AsInteger(value);
      // A text is shown as it stands, without parsing. A day number outside 1 to 2,899,999 leaves
      // the column blank.
      const std::string date =
          std::holds_alternative<std::string>(value)
              ? std::get<std::string>(value)
              : (day > 0 && day < 2'900'000 ? DateToText(static_cast<DayNumber>(day)) : "");
      return Aligned(date, format.align, false, width);
    }
    case 'L': {
      const std::vector<std::string>& labels = format.parameters;
      std::string shown;
      // Matched as text, so the label value 02 does not match the integer 2. A match without a
      // first label text shows blank.
      if (!labels.empty() && AsText(value) == StrTrim(labels[0])) {
        shown = labels.size() > 1 ? TranslateText(labels[1]) : "";
      } else if (labels.size() > 2) {
        shown = TranslateText(labels[2]);
      } else {
        // Aligned as a number, so it goes right by default and is not cut.
        return Aligned(AsText(value), format.align, true, width);
      }
      return Aligned(shown, format.align, false, width);
    }
    default: return Aligned(std::to_string(AsInteger(value)), format.align, true, width);
  }
}
