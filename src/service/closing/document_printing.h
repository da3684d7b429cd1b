#pragma once

// The printer of a table's documents: consultations, subtotals, receipts and invoices, client
// copies, credit documents and archive copies, laid out from the document templates and the bill
// layouts and sent to the printers of the table's area. A job made while a transaction is open
// leaves for its printer only once that transaction is stored.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/network.h"

class ListaDetalhe;
class PrintJob;
struct ClientRow;
struct Mesa;

// What is printed, and from which template type.
enum class DocumentKind : int {
  kReceipt = 1,  // When the document is written.
  kInvoice = 2,
  kConsultation = 3,  // The bill before payment.
  kClientCopy = 4,
  kReceiptPrint = 5,
  kWithoutDetails = 6,
  kWithoutDetailsToo = 7,
  kExternalSale = 8,
  kCancellation = 9,  // Fiscal printers only.
  kRefund = 10,
  kManualInvoice = 11,  // Kept in the archive.
};

enum class DocumentPrintOption : int {
  kFilledByCaller = 1,  // The record is filled and the header printed.
  kNoDetails = 2,
  kNoTotals = 4,  // No totals, footer and end of document.
  kKeepJob = 8,   // Not sent: the job keeps what every copy printed.
};

// Everything a print of a table's document is told besides the table.
struct DocumentPrint {
  int doc_type = 0;
  DocCounterRow counter;  // The series and number.
  int employee = 0;
  int origin = 0;
  int client = kNoClient;
  DayNumber day = 0;            // The document's business day; the current one when 0.
  std::optional<HmsTime> time;  // When it was made: a reprint's; now when none.
  int payment_method = 1;       // For the converted total.
  double amount = 0;            // Added to the total paid: the change.
  std::span<const PaymentLine> payments;
  int terminal = 0;
  int options = 0;            // DocumentPrintOption bits.
  PrintJob* job = nullptr;    // Built into this job when given.
  std::string reserved_text;  // Printed as template lines after the footer.
  const FiscalDocRef* fiscal = nullptr;
  int printer = -1;  // The area's document printers when negative.
};

// The template type that a kind starts from, and that the document type may turn into another.
int DocumentTemplateType(DocumentKind kind, int doc_type);
bool IsFiscalKind(DocumentKind kind);

// "%s/%d".
std::string FormatSeriesNumber(std::string_view series, int number);

// The points slip of a document on the printer (99 the terminal's system printer).
void PrintPointsSlip(const Mesa& table, const std::optional<ClientRow>& client, int points,
                     int printer, int terminal);
