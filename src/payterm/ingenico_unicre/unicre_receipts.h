#pragma once

// The documents that the point of sale prints for the Ingenico Unicre terminal when the terminal
// leaves printing to it: the purchase receipt, the reconciliation and the terminal's last receipt.
// Their lines sit in the 24 columns after an 8-column margin of a 32-column receipt; the card
// number is printed by its last four digits only.

#include <string_view>

#include "payterm/ingenico_unicre/unicre_message.h"
#include "printing/print_job.h"

PrintJob UnicrePurchaseReceipt(const UnicrePurchase& purchase);
// From the fixed positions of a reconciliation reply.
PrintJob UnicreReconciliationReport(std::string_view reply);
// The terminal's own text of its last receipt, from position 107 of the reply.
PrintJob UnicreLastReceipt(std::string_view reply);
// What a refund prints: the layout of the terminal's refund reply is not known, so nothing of it.
PrintJob UnicreRefundDocument();
