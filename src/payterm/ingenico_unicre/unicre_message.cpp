/*
 * Turns the terminal's messages into data and text, and the point of sale's wishes into request
 * strings. Requests are a common header, followed for a refund by fixed-width digits. Reasons are
 * looked up in tables, first by the host's or connection's own code and otherwise by the general
 * response code. A purchase reply is read through a table that lists its fields in the order they
 * arrive, with tests for those that only some replies carry.
 */
#include "payterm/ingenico_unicre/unicre_message.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/sibs/sibs_record.h"

namespace {

// The response code is the index into this table, so the order must not change: 0 is success, 5 is
// a busy terminal, 9 is a declined operation.
constexpr std::array<std::string_view, 10> kGeneralTexts = {
    "Operation process successfully\aTPA",
    "Invalid command length\aTPA",
    "Invalid command code\aTPA",
    "Invalid command version\aTPA",
    "Not open M000\aTPA",
    "Terminal busy\aTPA",
    "Cancelled by the operator or client\aTPA",
    "Currency code is different from the terminal's currency\aTPA",
    "CONNECTION ERROR\aTPA",
    "DECLINED\aTPA",
};

// The codes that the terminal names; those without a text of their own are told by the general
// text of their table and the code.
struct CodeText {
  int code = 0;
  std::string_view text;
};
constexpr CodeText kConnectionTexts[] = {
    {10, "Timeout occurred\aTPA"},
    {22, "Line busy.\aTPA"},
    {140, "Plugin not configured\aTPA"},
};
// These codes have no text of their own and are shown as the general text with the number behind
// it. The range below, 101 to 136, is added to them in ConnectionText().
constexpr int kOtherConnectionCodes[] = {13, 14, 18, 19, 20, 23, 33, 41, 42, 43, 50, 53, 141, 142};
constexpr int kFirstConnectionRange = 101;
constexpr int kLastConnectionRange = 136;

constexpr CodeText kHostTexts[] = {
    {100, "Do not honour\aTPA"},
    {116, "Insufficient funds\aTPA"},
    {117, "PIN incorrect\aTPA"},
    {208, "Card lost, capture card\aTPA"},
    {500, "Reconciliation succeeded\aTPA"},
};
constexpr int kOtherHostCodes[] = {
    101, 102, 104, 106, 107, 108, 109, 110, 111, 112, 114, 115, 118, 119, 120, 121, 122, 123,
    125, 126, 127, 128, 129, 180, 181, 182, 183, 184, 200, 201, 202, 204, 205, 206, 207, 209,
    210, 280, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 381, 382, 383, 385, 480,
    481, 482, 503, 581, 582, 800, 880, 888, 902, 908, 909, 911, 912, 992, 993, 994, 995};

constexpr std::string_view kDeclined = "DECLINED";
constexpr std::string_view kConnectionError = "CONNECTION ERROR";
// The operator message is 16 characters long, so a three-digit code from position 13 fills its
// last places, 13 to 15.
constexpr std::size_t kOwnCodeAt = 13;

// Tries three answers in turn: the code's own text, the general text with the code, the general
// text alone. Among the host codes, 116 gives "Insufficient funds", 121 gives "Refused by Host
// 121", and 999, which is in neither table, gives only "Refused by Host".
std::string TableText(int code, std::span<const CodeText> texts, std::span<const int> others,
                      std::string_view general) {
  for (const CodeText& known : texts) {
    if (known.code == code) return TranslateText(known.text);
  }
  if (std::ranges::find(others, code) != others.end()) {
    return Format("%s %d", TranslateText(general), code);
  }
  return TranslateText(general);
}

std::string ConnectionText(int code) {
  // Built on the first call and kept: the 14 single codes and the 36 of the range make 50 entries.
  static const std::vector<int> others = [] {
    std::vector<int> codes(std::begin(kOtherConnectionCodes), std::end(kOtherConnectionCodes));
    for (int n = kFirstConnectionRange; n <= kLastConnectionRange; ++n) codes.push_back(n);
    return codes;
  }();
  return TableText(code, kConnectionTexts, others, "Connection Error\aTPA");
}

using Purchase = UnicrePurchase;

// These tests share one signature because the field table holds them as its last column. They look
// at the reply itself, or at the value about to be read, to tell whether a field is present.
bool IsP155(std::string_view reply, const Purchase&, std::string_view) {
  return SibsField(reply, sibs::kCommandCode) == "P155";
}
// Characters 4 and 5 are the dcc and tip marks that follow the message code. Any mark other than
// "0" counts as set, not only "1".
bool IsDcc(std::string_view reply, const Purchase&, std::string_view) {
  return SibsField(reply, {4, 1}) != "0";
}
bool IsDccWithTip(std::string_view reply, const Purchase& read, std::string_view value) {
  return IsDcc(reply, read, value) && SibsField(reply, {5, 1}) != "0";
}
bool IsTip(std::string_view reply, const Purchase&, std::string_view) {
  return SibsField(reply, {5, 1}) != "0";
}
// A signature line is text: digits alone are the next field's, or nothing.
bool IsSignatureLine(std::string_view, const Purchase&, std::string_view value) {
  // all_of is also true for an empty value, so a reply that has nothing left at this place has no
  // signature line either.
  return !std::ranges::all_of(value, [](char c) { return IsDigit(c); });
}

// The first number is the field's width, and the order of the rows gives the positions. The twelve
// fields before cardNumber add up to 4+1+1+1+3+3+16+24+24+15+15+12 = 119, which is where
// unicre::kCardNumber points. A row inserted or widened above it would require that constant to
// move too.
const SibsRecordField<Purchase> kPurchaseFields[] = {
    {4, &Purchase::commandCode, 4},
    {1, &Purchase::dcc},
    {1, &Purchase::tip},
    {1, &Purchase::receiptCode},
    {3, &Purchase::controlNumber},
    {3, &Purchase::responseCode},
    {16, &Purchase::operatorMessage, 16},
    {24, &Purchase::merchantName, 24},
    {24, &Purchase::addressInformation, 24},
    {15, &Purchase::merchantId, 15},
    {15, &Purchase::terminalId, 15},
    {12, &Purchase::dateTime, 12},
    {16, &Purchase::cardNumber, 16},
    {16, &Purchase::aidName, 16, IsP155},
    {16, &Purchase::issuerName, 16},
    {26, &Purchase::cardholderName, 26},
    {4, &Purchase::cardExpiredDate},
    {6, &Purchase::auditNumber, 6},
    {12, &Purchase::referenceNumber, 12},
    {6, &Purchase::authorizationNumber, 6},
    {10, &Purchase::tvr, 10, IsP155},
    {16, &Purchase::tc, 16, IsP155},
    {12, &Purchase::totalAmount, 12},
    {26, &Purchase::signatureLine, 25, IsSignatureLine},
    {18, &Purchase::retrievalId, 18, IsDcc},
    {14, &Purchase::referenceNo, 14, IsDcc},
    {12, &Purchase::localAmount, 12, IsDcc},
    {3, &Purchase::exchangeRateUnit, 0, IsDcc},
    {3, &Purchase::exchangeRateForeignCurrency, 3, IsDcc},
    {8, &Purchase::exchangeRateInverted, 0, IsDcc},
    {12, &Purchase::commision, 12, IsDcc},
    {4, &Purchase::markup, 0, IsDcc},
    {12, &Purchase::totalTransactionsCurrency, 12, IsDcc},
    {12, &Purchase::tipAmountInForeignCurrency, 12, IsDccWithTip},
    {12, &Purchase::tipAmountInLocalCurrency, 12, IsTip},
    {512, &Purchase::dccdisclaimer, 511, IsDcc},
};

}  // namespace

// Each number is padded with zeros to its fixed width: 1250 cents become "00001250" and audit
// number 42 becomes "000042". The widths are minimums only, and a longer number would push all
// later fields along; the refund dialog limits both receipt numbers to six digits.
std::string UnicreRefundRequest(char print_mode, int control, const UnicreRefund& refund) {
  return SibsRequestHeader(sibs::kRefund, print_mode, control) +
         Format("%08d%06d%06d%02d%02d%02d%02d%02d%02d", refund.cents, refund.audit,
                refund.authorisation, refund.year, refund.month, refund.day, refund.hour,
                refund.minute, refund.second);
}

std::string UnicreReconciliationRequest(char print_mode, int control) {
  return SibsRequestHeader(unicre::kReconciliation, print_mode, control);
}

// The 12 characters kept are the code (4), "00" (2), the print mode (1), the control number (3)
// and "02" (2).
std::string UnicreLastReceiptRequest(char print_mode, int control) {
  // The header without the currency.
  return SibsRequestHeader(unicre::kLastReceipt, print_mode, control).substr(0, 12);
}

std::string UnicreReasonText(int response_code, std::string_view operator_message) {
  // The text may end at a zero character with the own code still behind it, so the comparison uses
  // the part before it and the code is read from the whole message. "DECLINED", a zero character
  // and 116 at position 13 give "Insufficient funds".
  const std::string_view shown = operator_message.substr(0, operator_message.find('\0'));
  const int own_code = ParseInt(SibsField(operator_message, {kOwnCodeAt, 3}));
  if (shown == kDeclined) {
    return TableText(own_code, kHostTexts, kOtherHostCodes, "Refused by Host\aTPA");
  }
  if (shown == kConnectionError) return ConnectionText(own_code);
  // The bounds check keeps the index inside the ten texts: 3 gives "Invalid command version",
  // while 116 without a "DECLINED" message gives "Unknown error".
  if (response_code >= 0 && response_code < static_cast<int>(kGeneralTexts.size())) {
    return TranslateText(kGeneralTexts[response_code]);
  }
  return TranslateText("Unknown error\aTPA");
}

// A reply without the currency fields leaves both numbers at 0 and the rate text empty, so this is
// false for it.
bool UnicrePurchase::HasDccRate() const {
  return exchangeRateUnit >= 1 && exchangeRateInverted >= 1 &&
         !StrIsBlank(exchangeRateForeignCurrency);
}

UnicrePurchase ReadUnicrePurchase(std::string_view reply) {
  return ReadSibsRecord<UnicrePurchase>(reply, kPurchaseFields);
}
