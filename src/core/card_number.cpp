#include "core/card_number.h"

#include <algorithm>

namespace {

constexpr int kShortestCardNumber = 13;
constexpr int kLongestCardNumber = 19;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsGroupSeparator(char c) { return c == ' ' || c == '-'; }

// A card number is printed in groups of three digits or more.
constexpr std::size_t kShortestGroup = 3;

std::size_t DigitsFrom(std::string_view text, std::size_t at) {
  std::size_t digits = 0;
  while (at + digits < text.size() && IsDigit(text[at + digits])) ++digits;
  return digits;
}

}  // namespace

std::string MaskCardNumber(std::string_view number) {
  std::string masked(number);
  int kept = 0;
  for (auto c = masked.rbegin(); c != masked.rend(); ++c) {
    if (!IsDigit(*c)) continue;
    if (kept < 4) {
      ++kept;
    } else {
      *c = '*';
    }
  }
  return masked;
}

std::string MaskCardNumberField(std::string_view text, std::size_t offset, std::size_t length) {
  std::string masked(text);
  if (offset >= masked.size()) return masked;
  const std::size_t end = offset + std::min(length, masked.size() - offset);
  const std::string field = MaskCardNumber(std::string_view(masked).substr(offset, end - offset));
  masked.replace(offset, end - offset, field);
  return masked;
}

std::string MaskCardNumbersInText(std::string_view text) {
  std::string masked(text);
  for (std::size_t begin = 0; begin < masked.size();) {
    if (!IsDigit(masked[begin])) {
      ++begin;
      continue;
    }
    // The run goes on through single separators between digits.
    int digits = 0;
    std::size_t end = begin;
    while (end < masked.size()) {
      if (IsDigit(masked[end])) {
        ++digits;
        ++end;
      } else if (IsGroupSeparator(masked[end]) && DigitsFrom(masked, end + 1) >= kShortestGroup) {
        ++end;
      } else {
        break;
      }
    }
    if (digits >= kShortestCardNumber && digits <= kLongestCardNumber) {
      masked.replace(begin, end - begin,
                     MaskCardNumber(std::string_view(masked).substr(begin, end - begin)));
    }
    begin = end;
  }
  return masked;
}
