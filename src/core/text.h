#pragma once

// Operations on texts in the program's own 8-bit code page.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// "Blank" is every character with a code up to 32.
bool StrIsBlank(std::string_view text);
std::string StrTrim(std::string_view text);
std::string StrTrimLeft(std::string_view text);
std::string StrTrimRight(std::string_view text);
// The first `length` characters, or the whole text when it is shorter: what a field of that size
// keeps.
std::string StrLeft(std::string_view text, std::size_t length);
// 0 to 9 alone, whatever the locale.
bool IsDigit(char character);
// True for an empty text too.
bool StrIsAllDigits(std::string_view text);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
// Upper case without accents: the form in which CompareTextFolded sees a text.
std::string FoldText(std::string_view text);
// Negative, zero or positive, ignoring case and accents.
int CompareTextFolded(std::string_view a, std::string_view b);

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// A button caption with a line for each word.
std::string CaptionSpacesToBreaks(std::string_view text);
// Keeps empty pieces; an empty text has no piece.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(std::span<const std::string> pieces, std::string_view separator);
// Splits at LF and drops a CR before it. A last line without LF is kept.
std::vector<std::string> SplitLines(std::string_view text);
// Every line is followed by `line_end`.
std::string JoinLines(std::span<const std::string> lines, std::string_view line_end = "\n");
// The part after the last backslash or slash.
std::string ExtractFileName(std::string_view path);

// The number that the text begins with, after blanks; 0 when there is none. Too large saturates.
int ParseInt(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
double ParseDouble(std::string_view text);
// "%.8f" without trailing zeros and point.
std::string FormatDoubleShort(double value);
inline std::string DoubleToShortText(double value) { return FormatDoubleShort(value); }
// "%.*f", with halves rounded as they read.
std::string FormatDecimal(double value, int decimals);
std::string FormatInt64ZeroPadded(int width, std::int64_t value);
// As ParseInt, but "0x1F" is hexadecimal and "017" octal, and all 32 bits can be given.
int ParseIntAnyBase(std::string_view text);
// The number in a column of a fixed-width record. The first column is 1.
int ParseFixedWidthInt(std::string_view text, std::size_t column, std::size_t length);
// Takes a number, after blanks, off the front of `text`. Without one, `text` stays as it is.
std::optional<std::int64_t> TakeInteger(std::string_view& text);
// Takes `prefix` off the front of `text`, if it is there.
bool TakePrefix(std::string_view& text, std::string_view prefix);

struct NamedCode {
  int code;
  std::string_view name;
};

// Names ignore case.
int NameToCode(std::span<const NamedCode> table, std::string_view name, int missing = 0);
