#pragma once

// The server's writer of closed documents: a detached part of a table becomes the rows of one
// sales document (its lines, header, fiscal record and payments) and the cashier movements of its
// payments, numbered, chained and signed by the counters. It runs inside the transaction of the
// close, so that all of it is stored together or not at all; what it prints leaves only once the
// transaction is durable.

#include "service/closing/fiscal_doc_ref.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/network.h"

struct Mesa;

// Why a document may not be written now.
enum class WriteRefusal {
  kNone = 0,
  kNotClockedIn,   // "Employee has not clocked-in."
  kClosedCashier,  // "Employee has clocked-in on a closed cashier."
  kNotStored,      // Its rows were refused, and the table reported why.
};

// The cashier that receives a document's money.
struct DocumentCashier {
  WriteRefusal refusal = WriteRefusal::kNone;
  int cashier = 0;
  int shift = 0;
  bool fixed = false;  // The terminal's own cashier (CXFIXA), not the employee's.
  bool purse = false;  // The employee carries a purse and takes the money.
};

// Whether the employee may have a document written now, and on which cashier. Changes nothing,
// so that a close can be refused before anything is touched.
DocumentCashier FindDocumentCashier(int employee, int device, int source_terminal);
// Queues the refusal's error for the operator.
void ReportWriteRefusal(WriteRefusal refusal);

enum class WriteOutcome { kWritten, kNothingToWrite, kRefused };

struct WrittenDocument {
  WriteOutcome outcome = WriteOutcome::kNothingToWrite;
  WriteRefusal refusal = WriteRefusal::kNone;
  DocCounterRow counter;  // The counter, series and number given; zeros when nothing was written.
  FiscalDocRef fiscal;    // With its signature, when signed.
  int doc_type = 0;       // As written: a Sale Ticket may have become a Cash Sale.

  int number() const { return static_cast<int>(counter.value); }
};

// Whether documents of the counter are signed where documents are signed.
bool IsSignedDocumentCounter(int counter);
// The site's rules sign documents (the country's).
bool AreDocumentsSigned();

// True while the server writes the documents of a close.
bool IsDocumentWriteInProgress();
void SetDocumentWriteInProgress(bool writing);

// Prints the loyalty points that the document earned on the PNTIMP printer, and credits them to
// the client with PNTCCC.
void PrintLoyaltyPointsSlip(const Mesa& table, int terminal);
