#pragma once

// The receipts that an Ingenico (HSBC) IPP-350 sends as an XML ticket for the point of sale to
// print: a document element of RECEIPT elements, each of STYPE "MERCHANT", "CUSTOMER" or
// "AUXILIARY" (a report), holding in print order LF lines (W "YES" double size, B or H "YES"
// emphasis; ID 31 with ID_NAME "SIGNATURE BOX" the signature line, ID_NAME "CVM RESULT" the
// cardholder's verification) and LO layout items ("CR", "LS", "DLS", "TF", "VOIDBOX",
// "DECLINEBOX"). Element and attribute names are read without regard to case. Card numbers are
// printed and logged masked down to their last four digits.

#include <string_view>
#include <vector>

#include "core/sml.h"
#include "printing/print_job.h"

struct HsbcTicketFlags {
  bool signature_box = false;     // The customer signs the merchant's receipt.
  bool customer_receipt = false;  // The ticket holds one for the customer.
};

class HsbcTicket {
 public:
  // Reads the text of a ticket, in ISO 8859-1; false, and the ticket left empty, when it does not
  // parse.
  [[nodiscard]] bool Read(std::string_view text);
  void Clear() { tree_.Clear(); }
  HsbcTicketFlags Flags() const;
  // One document for each receipt of that STYPE. With `signature_refused` the cardholder's
  // verification line is replaced by a VOID box and "SIGNATURE NOT ACCEPTED".
  std::vector<PrintJob> Receipts(std::string_view type, bool signature_refused = false) const;
  // Sends them to this terminal's system printer.
  void Print(std::string_view type, bool signature_refused = false) const;

 private:
  SMLnode tree_;
};

// The three lines of a box around a word, as the receipts print "VOID" and "DECLINED".
std::vector<std::string> HsbcReceiptBox(std::string_view word);
