#include "screen/card_filter.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "core/format.h"

namespace {

constexpr std::string_view kEndMarker = "__END__";
constexpr std::string_view kLengthModifiers = "hlLqjzt";
constexpr std::string_view kIntegerConversions = "diuxXo";
// Longer would not fit the text that the program receives.
constexpr std::size_t kLongestOutput = 127;

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

int DigitValue(char c, int base) {
  int value = 36;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'a' && c <= 'z') value = c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') value = c - 'A' + 10;
  return value < base ? value : -1;
}

// Reads a number as scanf's conversion would, at most `width` characters.
std::optional<std::int64_t> TakeNumber(std::string_view& text, char conversion, std::size_t width) {
  std::size_t at = 0;
  const auto more = [&] { return at < text.size() && at < width; };
  bool negative = false;
  if (more() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  int base = conversion == 'x' || conversion == 'X' ? 16 : conversion == 'o' ? 8 : 10;
  if (conversion == 'i' && more() && text[at] == '0') {
    base = at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X') ? 16 : 8;
  }
  if (base == 16 && at + 1 < text.size() && text[at] == '0' &&
      (text[at + 1] == 'x' || text[at + 1] == 'X') && at + 2 < width) {
    at += 2;
  }
  std::uint64_t value = 0;
  const std::size_t first_digit = at;
  for (; more() && DigitValue(text[at], base) >= 0; ++at) {
    value = value * base + DigitValue(text[at], base);
  }
  if (at == first_digit) return std::nullopt;
  text.remove_prefix(at);
  const auto number = static_cast<std::int64_t>(value);
  return negative ? -number : number;
}

// Only the first integer that is not suppressed is wanted; what follows it is not read.
std::optional<std::int64_t> ScanNumber(std::string_view text, std::string_view format) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (IsSpace(c)) {
      while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
      continue;
    }
    if (c != '%' || (i + 1 < format.size() && format[i + 1] == '%')) {
      if (c == '%') ++i;
      if (text.empty() || text.front() != format[i]) return std::nullopt;
      text.remove_prefix(1);
      continue;
    }
    ++i;
    const bool suppressed = i < format.size() && format[i] == '*';
    if (suppressed) ++i;
    std::size_t width = 0;
    for (; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i) {
      width = width * 10 + (format[i] - '0');
    }
    while (i < format.size() && kLengthModifiers.find(format[i]) != kLengthModifiers.npos) ++i;
    if (i >= format.size()) return std::nullopt;
    const char conversion = format[i];
    if (width == 0) width = std::numeric_limits<std::size_t>::max();
    if (kIntegerConversions.find(conversion) != kIntegerConversions.npos) {
      while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
      const std::optional<std::int64_t> number = TakeNumber(text, conversion, width);
      if (!number) return std::nullopt;
      if (!suppressed) return number;
    } else if (conversion == 'c') {
      const std::size_t count = width == std::numeric_limits<std::size_t>::max() ? 1 : width;
      if (text.size() < count) return std::nullopt;
      text.remove_prefix(count);
    } else if (conversion == 's') {
      while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
      std::size_t count = 0;
      while (count < text.size() && count < width && !IsSpace(text[count])) ++count;
      if (count == 0) return std::nullopt;
      text.remove_prefix(count);
    } else if (conversion == '[') {
      const std::size_t end = format.find(']', i + 2);
      if (end == format.npos) return std::nullopt;
      std::string_view set = format.substr(i + 1, end - i - 1);
      const bool negated = !set.empty() && set.front() == '^';
      if (negated) set.remove_prefix(1);
      std::size_t count = 0;
      while (count < text.size() && count < width &&
             (set.find(text[count]) != set.npos) != negated) {
        ++count;
      }
      if (count == 0) return std::nullopt;
      text.remove_prefix(count);
      i = end;
    } else {
      // %n and the conversions of other types do not read a number.
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// The output filter with its one integer conversion, or nothing when it has another.
std::optional<std::string> PrintNumber(std::string_view format, std::int64_t number) {
  int conversions = 0;
  std::string cleaned;
  for (std::size_t i = 0; i < format.size(); ++i) {
    cleaned += format[i];
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      cleaned += format[++i];
      continue;
    }
    ++i;
    // A width or precision is not taken beyond what the output can hold.
    std::size_t figure = 0;
    while (i < format.size() &&
           std::string_view("-+ #0123456789.").find(format[i]) != std::string_view::npos) {
      const bool digit = std::isdigit(static_cast<unsigned char>(format[i])) != 0;
      figure = digit ? figure * 10 + (format[i] - '0') : 0;
      if (figure > kLongestOutput) return std::nullopt;
      cleaned += format[i++];
    }
    while (i < format.size() && kLengthModifiers.find(format[i]) != kLengthModifiers.npos) ++i;
    if (i >= format.size() || kIntegerConversions.find(format[i]) == kIntegerConversions.npos) {
      return std::nullopt;
    }
    cleaned += format[i];
    ++conversions;
  }
  if (conversions != 1) return std::nullopt;
  std::string printed = Format(cleaned, number);
  if (printed.size() > kLongestOutput) printed.resize(kLongestOutput);
  return printed;
}

CardFilters& Filters() {
  static CardFilters filters;
  return filters;
}

}  // namespace

std::string ValidateInputFilter(std::string_view pattern) {
  constexpr std::string_view kDefault = "%Ld";
  constexpr std::string_view kNotNumbers = "npsceEfFgG[";
  bool counted = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (i + 1 < pattern.size() && (pattern[i + 1] == '%' || pattern[i + 1] == '*')) {
      ++i;
      continue;
    }
    ++i;
    while (i < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[i]))) ++i;
    if (i < pattern.size() && (pattern[i] == 'l' || pattern[i] == 'L')) ++i;
    if (i >= pattern.size() || kNotNumbers.find(pattern[i]) != kNotNumbers.npos || counted) {
      return std::string(kDefault);
    }
    counted = true;
  }
  return std::string(pattern);
}

std::optional<std::string> FilterCardData(std::string_view read, const CardFilter& filter) {
  if (filter.input.empty()) return std::string(read);
  if (filter.input.starts_with(kEndMarker) && filter.input.size() > kEndMarker.size()) {
    const std::size_t end = read.find(filter.input[kEndMarker.size()]);
    return std::string(read.substr(0, end));
  }
  const std::optional<std::int64_t> number = ScanNumber(read, filter.input);
  if (!number) return std::nullopt;
  const bool blank = filter.output.find_first_not_of(' ') == std::string::npos;
  const std::string plain = Format("%d", *number);
  return blank ? plain : PrintNumber(filter.output, *number).value_or(plain);
}

void SetCardFilters(CardFilters filters) { Filters() = std::move(filters); }
const CardFilters& CurrentCardFilters() { return Filters(); }
