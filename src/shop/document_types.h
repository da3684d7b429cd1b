#pragma once

// The types of the shop's documents and what each type is. The numbers are the codes that the
// documents' headers (`fdocheader.doc_type`), the closing record of the REGISTA_MESA message, the
// signature records and the day archives hold; they never change. A type unknown to this table
// (a newer terminal's, a damaged row) has the traits of `DocumentTypeTraits{}`.

#include <string_view>

enum class DocumentType : int {
  kNone = 0,  // No fiscal document: the lines were paid in another table's document.
  kCashSale = 1,
  kInvoice = 2,           // On the client account.
  kSaleTicket = 3,        // A sale not printed; the default of automatic closes.
  kSelfConsumption = 4,   // An employee's own consumption.
  kInvoiceDuplicate = 5,  // The second print of an invoice.
  kSaleDuplicate = 6,
  kLoyaltyPoints = 7,     // Paid with the client's points; the server makes it a sale.
  kExternalSoftware = 8,  // An area whose records another program treats.
  kRefund = 9,
  kManualInvoice = 10,  // Imported after the fact.
  kInvoiceReceipt = 11,
  kSimplifiedInvoiceToInvoice = 12,  // The server makes it an invoice.
  kSimplifiedInvoice = 13,
  kInvoiceReceiptDuplicate = 14,
  kSimplifiedInvoiceToInvoiceDuplicate = 15,
  kSimplifiedInvoiceDuplicate = 16,
  kCreditNote = 17,
  kCreditNoteForInvoice = 18,  // Credits an invoice, so the client account.
};

struct DocumentTypeTraits {
  std::string_view letters = "?";        // In lists and numbers of a day's documents: "VD", "FT".
  std::string_view invoice_type = "VD";  // Of the signature record and the audit file.
  // The letter under which the document archive keeps it: V a sale, F an invoice, R a refund, M a
  // manual invoice; 0 for none. A day's documents of one letter are listed by number.
  char kind = 0;
  int counter = 0;        // The server's counter that numbers it; 0 numbers the processes.
  bool sale = false;      // Counted in the day's sales at the close and in the audit file.
  bool archived = false;  // Earns the client's points and goes to the client's order archive.
  bool listed = false;    // A sale received: listed among a day's documents and counted in reports.
  bool credit = false;    // Its quantities and amounts count negative.
  bool invoice = false;   // Its payment a client may owe.
};

const DocumentTypeTraits& TraitsOfDocumentType(int doc_type);

inline constexpr int kRefundType = static_cast<int>(DocumentType::kRefund);
inline constexpr int kManualInvoiceType = static_cast<int>(DocumentType::kManualInvoice);

// "VD", "FT", "NC"...; "?" for a type without letters.
inline std::string_view DocTypeLetters(int doc_type) {
  return TraitsOfDocumentType(doc_type).letters;
}
inline bool IsCreditDocumentType(int doc_type) { return TraitsOfDocumentType(doc_type).credit; }
inline bool IsInvoiceDocumentType(int doc_type) { return TraitsOfDocumentType(doc_type).invoice; }
inline bool IsReceivedDocumentType(int doc_type) { return TraitsOfDocumentType(doc_type).listed; }
inline bool IsSaleDocumentType(int doc_type) { return TraitsOfDocumentType(doc_type).sale; }
