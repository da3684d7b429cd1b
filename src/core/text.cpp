#include "core/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/code_page.h"
#include "core/format.h"
#include "core/money.h"

namespace {

constexpr int kShortTextDecimals = 8;
constexpr double kSmallestShortText = 1e-8;

bool IsBlank(char character) { return static_cast<unsigned char>(character) <= ' '; }

std::string_view SkipBlanks(std::string_view text) {
  return {std::ranges::find_if_not(text, IsBlank), text.end()};
}

// Takes blanks and a sign off the front. True for a minus.
bool TakeSign(std::string_view& text) {
  text = SkipBlanks(text);
  return !TakePrefix(text, "+") && TakePrefix(text, "-");
}

// Replaces each character by one other.
class CharacterMap {
 public:
  CharacterMap() {
    for (std::size_t code = 0; code < map_.size(); ++code) map_[code] = code;
  }

  void Set(unsigned char from, unsigned char to) { map_[from] = to; }
  unsigned char operator()(unsigned char character) const { return map_[character]; }

  std::string Apply(std::string_view text) const {
    std::string result(text);
    for (char& character : result) character = (*this)(character);
    return result;
  }

 private:
  std::array<unsigned char, 256> map_;
};

struct LetterMaps {
  LetterMaps() {
    for (int code = 0; code <= std::numeric_limits<unsigned char>::max(); ++code) {
      const std::string character(1, static_cast<char>(code));
      const std::string small = OwnTextToUtf8(character);
      const std::string capital = ToUpperUtf8(small);
      const std::string own_capital = Utf8ToOwnText(capital);
      if (capital == small) continue;
      const char plain = ToAscii(own_capital)[0];
      folded.Set(code, plain);
      if (OwnTextToUtf8(own_capital) != capital) continue;  // The page lacks this capital.
      folded.Set(own_capital[0], plain);
      upper.Set(code, own_capital[0]);
      lower.Set(own_capital[0], code);
    }
  }

  CharacterMap upper, lower, folded;
};

const LetterMaps& Letters() {
  static const LetterMaps maps;
  return maps;
}

}  // namespace

bool StrIsBlank(std::string_view text) { return SkipBlanks(text).empty(); }
bool IsDigit(char character) { return character >= '0' && character <= '9'; }

std::string StrTrim(std::string_view text) { return StrTrimRight(SkipBlanks(text)); }
std::string StrTrimLeft(std::string_view text) { return std::string(SkipBlanks(text)); }

std::string StrLeft(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, length));
}

std::string StrTrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

bool StrIsAllDigits(std::string_view text) { return std::ranges::all_of(text, IsDigit); }

std::string ToUpper(std::string_view text) { return Letters().upper.Apply(text); }
std::string ToLower(std::string_view text) { return Letters().lower.Apply(text); }
std::string FoldText(std::string_view text) { return Letters().folded.Apply(text); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  const CharacterMap& upper = Letters().upper;
  return std::ranges::equal(a, b, [&](char x, char y) { return upper(x) == upper(y); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

int CompareTextFolded(std::string_view a, std::string_view b) {
  const CharacterMap& folded = Letters().folded;
  for (std::size_t i = 0, common = std::min(a.size(), b.size()); i < common; ++i) {
    if (const int difference = folded(a[i]) - folded(b[i])) return difference;
  }
  return (a.size() > b.size()) - (a.size() < b.size());
}

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  std::string result;
  for (std::size_t at; !find.empty() && (at = text.find(find)) != std::string_view::npos;) {
    result.append(text.substr(0, at)).append(replacement);
    text.remove_prefix(at + find.size());
  }
  return result += text;
}

std::string CaptionSpacesToBreaks(std::string_view text) { return ReplaceAll(text, " ", "\\"); }

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  for (std::size_t at; (at = text.find(separator)) != std::string_view::npos;) {
    pieces.emplace_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  pieces.emplace_back(text);
  return pieces;
}

std::string Join(std::span<const std::string> pieces, std::string_view separator) {
  std::string text = JoinLines(pieces, separator);
  if (!pieces.empty()) text.resize(text.size() - separator.size());
  return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines = Split(ReplaceAll(text, "\r\n", "\n"), '\n');
  if (text.ends_with('\n')) lines.pop_back();
  return lines;
}

std::string JoinLines(std::span<const std::string> lines, std::string_view line_end) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append(line_end);
  return text;
}

std::string ExtractFileName(std::string_view path) {
  return std::string(path.substr(path.find_last_of("\\/") + 1));
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

std::optional<std::int64_t> TakeInteger(std::string_view& text) {
  using Limits = std::numeric_limits<std::int64_t>;
  std::string_view digits = text;
  const bool negative = TakeSign(digits);
  if (digits.empty() || !IsDigit(digits.front())) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
  text = {end, digits.end()};
  if (error != std::errc()) return negative ? Limits::min() : Limits::max();
  return negative ? -value : value;
}

std::int64_t ParseInt64(std::string_view text) { return TakeInteger(text).value_or(0); }

int ParseInt(std::string_view text) {
  using Limits = std::numeric_limits<int>;
  return static_cast<int>(std::clamp<std::int64_t>(ParseInt64(text), Limits::min(), Limits::max()));
}

int ParseIntAnyBase(std::string_view text) {
  std::string_view digits = text;
  const bool negative = TakeSign(digits);
  if (!TakePrefix(digits, "0")) return ParseInt(text);
  const int base = TakePrefix(digits, "x") || TakePrefix(digits, "X") ? 16 : 8;
  std::uint32_t bits = 0;
  std::from_chars(digits.begin(), digits.end(), bits, base);
  return static_cast<int>(negative ? -bits : bits);
}

int ParseFixedWidthInt(std::string_view text, std::size_t column, std::size_t length) {
  return column >= 1 && column <= text.size() ? ParseInt(text.substr(column - 1, length)) : 0;
}

double ParseDouble(std::string_view text) {
  const bool negative = TakeSign(text);
  // Words such as "nan" and "inf" are no amounts.
  if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return 0;
  double value = 0;
  std::from_chars(text.begin(), text.end(), value);
  return negative && value != 0 ? -value : value;
}

std::string FormatDoubleShort(double value) {
  if (std::abs(value) < kSmallestShortText) return "0";
  std::string text = Format("%.*f", kShortTextDecimals, value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

std::string FormatDecimal(double value, int decimals) {
  return Format("%.*f", decimals, RoundToDecimals(value, decimals));
}

std::string FormatInt64ZeroPadded(int width, std::int64_t value) {
  return Format("%0*d", width, value);
}

int NameToCode(std::span<const NamedCode> table, std::string_view name, int missing) {
  for (const NamedCode& row : table) {
    if (EqualsIgnoringCase(row.name, name)) return row.code;
  }
  return missing;
}
