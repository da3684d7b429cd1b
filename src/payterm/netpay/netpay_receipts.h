#pragma once

// The receipts of the Netpay terminal's replies, printed on this terminal's system printer. The
// card number is printed by its last four digits only, on every copy.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "printing/print_job.h"

// A field of a reply frame at its offset; what lies past the frame's end is missing.
std::string NetpayField(std::string_view frame, std::size_t offset, std::size_t length);
// A one-byte field: ASCII digits and the binary values alike ("0" and 0x00 are 0); -1 when the
// frame is too short.
int NetpayFlag(std::string_view frame, std::size_t offset);

// The merchant copy, then the customer copy.
void PrintNetpayPurchaseReceipts(std::string_view reply);
// The same copy twice.
void PrintNetpayRefundReceipts(std::string_view reply);
void PrintNetpayAccountCloseReceipt(std::string_view reply);

// The jobs that those print, in order.
std::vector<PrintJob> NetpayPurchaseReceipts(std::string_view reply);
PrintJob NetpayRefundReceipt(std::string_view reply);
PrintJob NetpayAccountCloseReceipt(std::string_view reply);
