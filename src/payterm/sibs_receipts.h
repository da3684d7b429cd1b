#pragma once

// The receipts that the point of sale prints for the terminals of the interbank network when the
// terminal does not print them itself: purchase, refund, and the opening and close of the
// accounting period. Every one is framed by "*  *  *" lines and opens with a header block of the
// merchant's lines (from the last status reply, while it is known) and of the reply's date,
// period, transaction and message. Card numbers are printed by their last four digits only.

#include <string>
#include <string_view>

#include "payterm/sibs_message.h"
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

// Sends the job to this terminal's system printer, `copies` times.
void PrintSibsReceipt(const PrintJob& job, int copies);
