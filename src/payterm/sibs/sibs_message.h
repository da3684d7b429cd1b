#pragma once

// The messages of the card terminals of the Portuguese interbank network, which travel in STX
// frames (payterm/stx_frame.h) as fixed-layout character text. Positions count from 0 at the
// first character of the message code.
//
//   --> "M000" "02" "G8"                           the terminal's status
//   <-- "M000" <result 4..6> ...                   its reply: "000" when ready, the merchant's
//                                                  header lines, footer and identifications
//   --> <code> "00" <receipt option> <control %03d> "02" "9782" [fields]
//                                                  a request: the 16-character header, then the
//                                                  purchase's cents and the refund's original
//   <-- <code> <ppad> <receipt> <control> <result 10..12> <display 13..28> ...
//                                                  every "P" reply: its common part, below
//   <-- <digits>                                   a bare result code: the request failed
//
// What the terminal answers is told by a result text of its result code and, on success, by a
// display text of its 16-character display window.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "payterm/link/refund_entry_dialog.h"

namespace sibs {

// The header fields that every request carries, as the terminal is driven.
inline constexpr std::string_view kPpadNumber = "00";
inline constexpr std::string_view kVersion = "02";
inline constexpr std::string_view kCurrency = "9782";
inline constexpr std::string_view kStatusVersion = "G8";
inline constexpr std::string_view kSuccess = "000";

// Message codes.
inline constexpr std::string_view kStatus = "M000";
inline constexpr std::string_view kStatusNotice = "M001";  // Acknowledged and ignored.
inline constexpr std::string_view kOpenPeriod = "P001";
inline constexpr std::string_view kClosePeriod = "P042";
inline constexpr std::string_view kPurchase = "P051";
inline constexpr std::string_view kRefund = "P061";

// The receipt option of a request: who prints the receipt.
inline constexpr char kTerminalPrints = '1';
inline constexpr char kBothPrint = '3';
inline constexpr char kPointOfSalePrints = '4';

struct Field {
  std::size_t at = 0;
  std::size_t length = 0;
};

// The status reply.
inline constexpr Field kStatusResult{4, 3};
inline constexpr Field kMerchantLines[] = {{39, 20}, {59, 20}, {79, 20}, {99, 20}};
inline constexpr Field kFooter{119, 20};
inline constexpr Field kFiscalNumber{139, 9};
inline constexpr Field kPosIdentification{148, 9};
inline constexpr std::size_t kStatusDataSize = 168;

// The common part of every "P" reply.
inline constexpr Field kCommandCode{0, 4};
inline constexpr Field kPpad{4, 2};
inline constexpr Field kReceiptCode{6, 1};
inline constexpr Field kControlNumber{7, 3};
inline constexpr Field kResponseCode{10, 3};
inline constexpr Field kOperatorMessage{13, 16};
inline constexpr Field kAccountPeriod{29, 3};
inline constexpr Field kTransaction{32, 3};
inline constexpr Field kMessageNumber{35, 3};
inline constexpr Field kDateTime{38, 14};  // YYYYMMDDhhmmss.
// Where the period replies' display text starts: the result code and 13 characters after it.
inline constexpr Field kPeriodDisplay{10, 16};

// The purchase and refund replies.
inline constexpr Field kAmountTransaction{52, 8};
inline constexpr Field kPan{60, 20};
inline constexpr Field kSanAuthorisation{80, 20};
inline constexpr Field kIssuerName{100, 20};
inline constexpr Field kReceiptFormat{120, 1};  // '1' signature, '2' identification, '3' both.
inline constexpr Field kRetailerIdentification{121, 20};
inline constexpr Field kAmountText{141, 20};

// The period replies.
inline constexpr Field kPeriodCard{52, 20};
inline constexpr Field kMerchantAccount{72, 15};

}  // namespace sibs

// The field of a message, as far as the message goes.
std::string_view SibsField(std::string_view message, sibs::Field field);

// The digits of a text at its positions, as a number; 0 past its end: "31/12/2026" gives 2026
// at 6 for 4. How the refund dialogs read their date and time boxes.
int SibsDigitsAt(std::string_view text, std::size_t at, std::size_t length);

// The status request "M00002G8".
std::string SibsStatusRequest();
// The 16-character header of a request: its code, the receipt option and the control number.
std::string SibsRequestHeader(std::string_view code, char receipt_option, int control);
std::string SibsPurchaseRequest(char receipt_option, int control, int cents);

// The refund of an earlier purchase, by the pinpad that made it and when.
using SibsRefund = RefundEntry;
std::string SibsRefundRequest(char receipt_option, int control, const SibsRefund& refund);

// The translation key of a result field (by the decimal value of its leading digits).
std::string_view SibsResultText(std::string_view result);
// The translation key of a 16-character display window; empty when it says nothing known.
std::string_view SibsDisplayText(std::string_view window);
// Whether a message is a bare result code: its leading digits read above 0.
bool IsSibsBareResult(std::string_view message);

// Prints an amount of cents through a pattern: its '#' are filled from the right with the
// digits, leading zeros dropped but three digits kept, and those left over become blanks; '^'
// becomes the sign. A '+' or '-' before the digits is taken as the sign.
std::string FillAmountPattern(std::string_view pattern, std::string_view digits, char sign = '+');

// Whether a field is empty or holds only blanks and control characters, and its decimal value.
// Each test is logged on DEVICE at level 5: the field, whether it is blank, and its value.
struct SibsFieldTest {
  bool blank = true;
  std::int64_t value = 0;
};
SibsFieldTest TestSibsField(std::string_view field);
// Blank, or reading as 0.
bool IsBlankOrZero(std::string_view field);
bool IsBlankField(std::string_view field);

// A close-period reply: its fixed part (as an open-period reply, then the two counts), the
// records taken, and the totals after the records. At most 12 operation records and 24 contract
// records are taken; the further ones announced are stepped over.
struct SibsClosePeriod {
  static constexpr std::size_t kFixedSize = 91;
  static constexpr int kMostOperations = 12;
  static constexpr int kMostContracts = 24;

  struct Operation {
    std::string name;  // 10 characters.
    int count = 0;
    std::string cents;  // 10 digits.
  };
  struct Contract {
    std::string identification;  // 10 characters.
    int count = 0;
    char total_sign = '+';
    std::string total;  // 10 digits of cents.
    char discount_sign = '+';
    std::string discount;  // 8 digits of cents.
  };

  std::string fixed;
  std::vector<Operation> operations;
  std::vector<Contract> contracts;
  char movement_sign = '+';
  std::string movement;    // 10 digits of cents.
  std::string final_line;  // 15 characters.
};
SibsClosePeriod ReadSibsClosePeriod(std::string_view reply);
// Cents as a signed amount of money.
double SibsCents(char sign, std::string_view digits);
