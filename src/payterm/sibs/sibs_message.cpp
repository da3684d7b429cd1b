/*
 * Builds the fixed-layout requests and cuts replies apart by position, keeping no state between
 * calls. The purchase and refund builders put SibsRequestHeader first and append zero-padded
 * numbers. ReadSibsClosePeriod reads its fields through SibsField, which shortens or empties a
 * field that the message doesn't reach, so a truncated reply gives short values instead of an
 * exception. Result and display texts come back as translation keys, still to be translated.
 */
#include "payterm/sibs/sibs_message.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/card_number.h"
#include "core/format.h"
#include "core/log.h"
#include "core/text.h"

namespace {

// Result code n has its text at index n - 1: "001" gives the first and "010" the last.
constexpr std::array<std::string_view, 10> kResultTexts = {
    "Invalid command length\aTPA",
    "Invalid command code\aTPA",
    "Invalid command version\aTPA",
    "Not open\aTPA",
    "Terminal busy\aTPA",
    "Cancelled by the operator, client or POS\aTPA",
    "Currency code is different from the terminal's currency\aTPA",
    "Pinpad error\aTPA",
    "Card error\aTPA",
    "Generic error\aTPA",
};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kDisplayTexts = {{
    {"EM SERVI\xC3\x87O", "In service\aTPA"},
    {"PAGAM. EFECTUADO", "Successful payment\aTPA"},
    {"VERIF ASSINATURA", "Successful payment. Verify signaturea\aTPA"},
    {"IDENTIF. CLIENTE", "Successful payment. Identify client\aTPA"},
    {"IDENTIF+ASSINAT.", "Successful payment. Verify signature and identify client\aTPA"},
}};

constexpr std::size_t kDisplayWidth = 16;

}  // namespace

// Returns a view into the message, valid only while its characters live. The check is needed
// because substr throws when its start lies past the end.
std::string_view SibsField(std::string_view message, sibs::Field field) {
  if (field.at >= message.size()) return {};
  return message.substr(field.at, field.length);
}

int SibsDigitsAt(std::string_view text, std::size_t at, std::size_t length) {
  return at < text.size() ? ParseInt(text.substr(at, length)) : 0;
}

std::string SibsStatusRequest() {
  return std::string(sibs::kStatus) + std::string(sibs::kVersion) +
         std::string(sibs::kStatusVersion);
}

// %03d is a minimum width, so control must stay within 0 to 999 or the fields after it shift.
// "P051", '4' and 7 give "P051004007029782".
std::string SibsRequestHeader(std::string_view code, char receipt_option, int control) {
  return Format("%s%s%c%03d%s%s", code, sibs::kPpadNumber, receipt_option, control, sibs::kVersion,
                sibs::kCurrency);
}

std::string SibsPurchaseRequest(char receipt_option, int control, int cents) {
  return SibsRequestHeader(sibs::kPurchase, receipt_option, control) + Format("%08d", cents);
}

std::string SibsRefundRequest(char receipt_option, int control, const SibsRefund& refund) {
  return SibsRequestHeader(sibs::kRefund, receipt_option, control) +
         Format("%08d%08d%04d%02d%02d%02d%02d%02d", refund.cents, refund.pinpad, refund.year,
                refund.month, refund.day, refund.hour, refund.minute, refund.second);
}

std::string_view SibsResultText(std::string_view result) {
  // Blank text is ruled out first because front() needs a character. Text without a leading digit
  // counts as 0 and, like "000" or a code above 10, gets the last return.
  const int code =
      StrIsBlank(result) || !IsDigit(StrTrimLeft(result).front()) ? 0 : ParseInt(result);
  if (code >= 1 && code <= static_cast<int>(kResultTexts.size())) return kResultTexts[code - 1];
  return "Refused by host\aTPA";
}

std::string_view SibsDisplayText(std::string_view window) {
  window = window.substr(0, kDisplayWidth);
  for (const auto& [shown, text] : kDisplayTexts) {
    if (window.find(shown) != std::string_view::npos) return text;
  }
  // Only sixteen blanks match; a shorter blank window gives the empty key.
  if (window == std::string_view("                ")) {
    return "Last transaction data returned with success\aTPA";
  }
  if (window.find("ACCEPTED") != std::string_view::npos) return "Accepted\aTPA";
  return {};
}

// Message codes begin with a letter, so a leading digit tells the two apart: "005" is a bare
// result, "000" isn't.
bool IsSibsBareResult(std::string_view message) {
  return !message.empty() && IsDigit(message.front()) && ParseInt(message) > 0;
}

// "0001250" through "^####,##" gives "+  12,50". The pattern needs a '#' for each digit kept:
// leading digits that find none are dropped.
std::string FillAmountPattern(std::string_view pattern, std::string_view digits, char sign) {
  std::string number = StrTrim(digits);
  if (!number.empty() && (number.front() == '+' || number.front() == '-')) {
    sign = number.front();
    number.erase(0, 1);
  }
  const std::size_t first = number.find_first_not_of('0');
  number.erase(0, first == std::string::npos ? number.size() : first);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  std::string filled(pattern);
  std::size_t next = number.size();
  for (std::size_t at = filled.size(); at-- > 0;) {
    if (filled[at] == '^') {
      filled[at] = sign;
    } else if (filled[at] == '#') {
      filled[at] = next > 0 ? number[--next] : ' ';
    }
  }
  return filled;
}

SibsFieldTest TestSibsField(std::string_view field) {
  field = field.substr(0, field.find('\0'));
  SibsFieldTest test{.blank = true, .value = ParseInt64(field)};
  for (const char c : field) {
    // The cast keeps bytes above 127 from turning negative where char is signed and so counting as
    // blank.
    if (static_cast<unsigned char>(c) > 32) test.blank = false;
  }
  LogMessage(LogClass::kDevice, 5, "%s", MaskCardNumbersInText(field));
  LogMessage(LogClass::kDevice, 5, "  %d", test.blank ? 1 : 0);
  LogMessage(LogClass::kDevice, 5, "  %d", test.value);
  return test;
}

bool IsBlankOrZero(std::string_view field) {
  const SibsFieldTest test = TestSibsField(field);
  return test.blank || test.value == 0;
}

bool IsBlankField(std::string_view field) { return TestSibsField(field).blank; }

SibsClosePeriod ReadSibsClosePeriod(std::string_view reply) {
  constexpr std::size_t kOperationSize = 23;
  constexpr std::size_t kContractSize = 33;
  const auto cut = [&](std::size_t at, std::size_t length) {
    return std::string(SibsField(reply, {at, length}));
  };
  const auto sign = [&](std::size_t at) { return at < reply.size() ? reply[at] : '+'; };
  SibsClosePeriod close;
  close.fixed = cut(0, SibsClosePeriod::kFixedSize);
  const int operations = std::max(0, ParseInt(SibsField(reply, {87, 2})));
  const int contracts = std::max(0, ParseInt(SibsField(reply, {89, 2})));
  std::size_t at = SibsClosePeriod::kFixedSize;
  // Steps over each announced record, kept or not, since the contracts start where the operations
  // end: 14 operations keep at most 12 but move at to 91 + 14 * 23 = 413.
  for (int n = 0; n < operations; ++n, at += kOperationSize) {
    if (n >= SibsClosePeriod::kMostOperations || at >= reply.size()) continue;
    close.operations.push_back(
        {cut(at, 10), ParseInt(SibsField(reply, {at + 10, 3})), cut(at + 13, 10)});
  }
  for (int n = 0; n < contracts; ++n, at += kContractSize) {
    if (n >= SibsClosePeriod::kMostContracts || at >= reply.size()) continue;
    close.contracts.push_back({cut(at, 10), ParseInt(SibsField(reply, {at + 10, 3})), sign(at + 13),
                               cut(at + 14, 10), sign(at + 24), cut(at + 25, 8)});
  }
  // Past the end of a short reply the sign reads '+' and the texts are empty.
  close.movement_sign = sign(at);
  close.movement = cut(at + 1, 10);
  close.final_line = cut(at + 11, 15);
  return close;
}

// '-' with "0000001250" gives -12.5; a sign other than '-' counts as plus.
double SibsCents(char sign, std::string_view digits) {
  const double amount = static_cast<double>(ParseInt64(digits)) / 100;
  return sign == '-' ? -amount : amount;
}
