#pragma once

// What the Ingenico Unicre terminal and the point of sale say to each other beyond the interbank
// family's common part: its requests, the texts of its response codes, and the fields of its
// purchase reply. Positions count from 0 at the first character of the message code.

#include <string>
#include <string_view>

#include "payterm/sibs/sibs_message.h"

namespace unicre {
inline constexpr std::string_view kReconciliation = "P001";
inline constexpr std::string_view kLastReceipt = "P099";
// Where a status reply, and any reply of no known kind, has its code and message.
inline constexpr sibs::Field kStatusCode{4, 3};
inline constexpr sibs::Field kStatusMessage{7, 16};
// Where a purchase reply carries the card number.
inline constexpr sibs::Field kCardNumber{119, 16};
}  // namespace unicre

// The refund of an earlier payment, as its receipt names it.
struct UnicreRefund {
  int cents = 0;
  int audit = 0;
  int authorisation = 0;
  int year = 0;  // Two digits.
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

std::string UnicreRefundRequest(char print_mode, int control, const UnicreRefund& refund);
std::string UnicreReconciliationRequest(char print_mode, int control);
std::string UnicreLastReceiptRequest(char print_mode, int control);

// The reason of an answer, translated: by the host's or the connection's own code in characters
// 13 to 15 of a "DECLINED" or "CONNECTION ERROR" operator message, else by the response code.
std::string UnicreReasonText(int response_code, std::string_view operator_message);

// A purchase reply, field by field. Amount fields hold cents as digits.
struct UnicrePurchase {
  std::string commandCode;
  int dcc = 0;
  int tip = 0;
  int receiptCode = 0;
  int controlNumber = 0;
  int responseCode = 0;
  std::string operatorMessage;
  std::string merchantName;
  std::string addressInformation;
  std::string merchantId;
  std::string terminalId;
  std::string dateTime;  // ddmmyyhhmmss as the terminal sends it, in pairs.
  std::string cardNumber;
  std::string aidName;  // "P155" only.
  std::string issuerName;
  std::string cardholderName;
  int cardExpiredDate = 0;  // yymm.
  std::string auditNumber;
  std::string referenceNumber;
  std::string authorizationNumber;
  std::string tvr;  // "P155" only.
  std::string tc;   // "P155" only.
  std::string totalAmount;
  std::string signatureLine;
  // A payment in the card's own currency (dcc 1) carries these.
  std::string retrievalId;
  std::string referenceNo;
  std::string localAmount;
  int exchangeRateUnit = 0;
  std::string exchangeRateForeignCurrency;
  int exchangeRateInverted = 0;
  std::string commision;
  int markup = 0;
  std::string totalTransactionsCurrency;
  std::string tipAmountInForeignCurrency;
  std::string tipAmountInLocalCurrency;
  std::string dccdisclaimer;

  // Whether a rate to the card's currency is given.
  bool HasDccRate() const;
};
UnicrePurchase ReadUnicrePurchase(std::string_view reply);
