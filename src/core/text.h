#pragma once

// Operations on texts in the program's own 8-bit code page.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// "Blank" is every character with a code up to 32.
bool StrIsBlank(std::string_view text);
std::string StrTrim(std::string_view text);
std::string StrTrimLeft(std::string_view text);
std::string StrTrimRight(std::string_view text);
// True for an empty text too.
bool StrIsAllDigits(std::string_view text);

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Negative, zero or positive, ignoring case and accents.
int CompareTextFolded(std::string_view a, std::string_view b);

std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement);
// Keeps empty pieces; an empty text has no piece.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(std::span<const std::string> pieces, std::string_view separator);
// Splits at LF and drops a CR before it. A last line without LF is kept.
std::vector<std::string> SplitLines(std::string_view text);
// Every line is followed by `line_end`.
std::string JoinLines(std::span<const std::string> lines, std::string_view line_end = "\n");

// The number that the text begins with, after blanks; 0 when there is none. Too large saturates.
int ParseInt(std::string_view text);
std::int64_t ParseInt64(std::string_view text);
double ParseDouble(std::string_view text);
// "%.8f" without trailing zeros and point.
std::string FormatDoubleShort(double value);
