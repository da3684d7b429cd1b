#include "core/card_number.h"

#include <algorithm>

namespace {

constexpr int kShortestCardNumber = 13;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsGroupSeparator(char c) { return c == ' ' || c == '-'; }
// What joins the digits of an amount, a date or a time: "12,34", "12/26", "13:45".
bool IsNumberPunctuation(char c) { return c == ',' || c == '.' || c == '/' || c == ':'; }
char At(std::string_view text, std::size_t at) { return at < text.size() ? text[at] : '\0'; }

// A group of a printed card number that another group follows has three digits or more.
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

std::optional<CardNumberRun> NextCardNumberRun(std::string_view text, std::size_t from) {
  for (std::size_t begin = from; begin < text.size();) {
    if (!IsDigit(text[begin])) {
      ++begin;
      continue;
    }
    CardNumberRun run{.begin = begin, .end = begin};
    for (;;) {
      const std::size_t group = DigitsFrom(text, run.end);
      run.end += group;
      run.digits += static_cast<int>(group);
      // A group of one or two digits ends the run; a longer one goes on through one separator to
      // the next group, unless that group is part of an amount, a date or a time.
      if (group < kShortestGroup || !IsGroupSeparator(At(text, run.end)) ||
          !IsDigit(At(text, run.end + 1))) {
        break;
      }
      const std::size_t next = run.end + 1 + DigitsFrom(text, run.end + 1);
      if (IsNumberPunctuation(At(text, next)) && IsDigit(At(text, next + 1))) break;
      ++run.end;
    }
    if (run.digits >= kShortestCardNumber) return run;
    begin = run.end;
  }
  return std::nullopt;
}

std::string MaskCardNumbersInText(std::string_view text) {
  std::string masked(text);
  std::size_t from = 0;
  while (const std::optional<CardNumberRun> run = NextCardNumberRun(masked, from)) {
    const std::size_t length = run->end - run->begin;
    masked.replace(run->begin, length,
                   MaskCardNumber(std::string_view(masked).substr(run->begin, length)));
    from = run->end;
  }
  return masked;
}
