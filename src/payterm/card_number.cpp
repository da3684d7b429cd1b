/*
 * Masks all but the last four digits of a number, keeping its length and separators.
 */
#include "payterm/card_number.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string MaskCardNumber(std::string_view number) {
  std::string masked(number);
  int kept = 0;
  // Counts from the back: "1234 5678" becomes "**** 5678".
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
  // Taking the minimum before adding keeps a huge length from overflowing.
  const std::size_t end = offset + std::min(length, masked.size() - offset);
  const std::string field = MaskCardNumber(std::string_view(masked).substr(offset, end - offset));
  masked.replace(offset, end - offset, field);
  return masked;
}
