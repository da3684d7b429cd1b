#pragma once

// The receipts that the point of sale prints for the terminals of the interbank network when the
// terminal does not print them itself: purchase, refund, and the opening and close of the
// accounting period. Every one is framed by "*  *  *" lines and opens with a header block of the
// merchant's lines (from the last status reply, while it is known) and of the reply's date,
// period, transaction and message. Card numbers are printed by their last four digits only.

#include <string>
#include <string_view>

#include "payterm/sibs/sibs_message.h"
#include "printing/print_job.h"

struct SibsReceiptLayout {
  std::string_view status;  // The last status reply; its lines only while `status_known`.
  bool status_known = false;
  bool full = true;  // FULL_RECEIPT: the fiscal number, and the date and numbers on two lines.
};

// A purchase reply rearranged into the one layout that its receipt reads: 355 characters.
std::string SibsReceiptData(std::string_view reply);

// Whether the reply asks the point of sale to print: its receipt code is '3' or '4'.
bool SibsPointOfSalePrints(std::string_view reply);

PrintJob SibsPurchaseReceipt(const SibsReceiptLayout& layout, std::string_view receipt_data,
                             int cents);
PrintJob SibsOpenPeriodReceipt(const SibsReceiptLayout& layout, std::string_view reply);
PrintJob SibsClosePeriodReceipt(const SibsReceiptLayout& layout, std::string_view reply);
PrintJob SibsRefundReceipt(const SibsReceiptLayout& layout, std::string_view reply,
                           const SibsRefund& refund);

// The pieces that the drivers of this family put their own receipts together from.
// Start Document, the "*  *  *" line, and the merchant's lines while the status is known.
PrintJob StartSibsReceipt(const SibsReceiptLayout& layout);
// The closing "*  *  *" of the full layout, the footer, and End Document.
void EndSibsReceipt(PrintJob& job, const SibsReceiptLayout& layout);
// "*  *  *" and the receipt's title, if any, centred.
void AddSibsReceiptTitle(PrintJob& job, std::string_view title);
// "Card:" with the number masked to its last four digits.
void AddSibsCardLine(PrintJob& job, std::string_view card);
// What a purchase receipt prints from the account line down to the terminal's own text.
struct SibsPurchaseLines {
  std::string account;
  std::string issuer;  // Right-aligned, as received.
  int cents = 0;
  std::string amount_text;   // Right-aligned under the amount, unless blank.
  std::string verification;  // "1" signature, "2" identification, "3" both.
  std::string text;          // The terminal's receipt text; TAB, VT and FF break lines.
};
void AddSibsPurchaseLines(PrintJob& job, const SibsPurchaseLines& lines);

// Sends the job to this terminal's system printer, `copies` times.
void PrintSibsReceipt(const PrintJob& job, int copies);
