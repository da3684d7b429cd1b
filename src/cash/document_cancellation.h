#pragma once

// Cancelling a closed document of the business day: who gave back the money that it took, the
// marks on its lines and header, and the movements that take the money back.

#include <optional>
#include <set>
#include <span>
#include <string>

#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

class DailyRecords;
struct FechoMesa;
struct Mesa;
struct PaymentLine;

// Where the money of a document went, and so where its cancellation takes it from. A document
// that moved no money (type 0) has no entity.
struct CancellationTarget {
  std::optional<CashierEntity> entity;  // A cashier, a purse or a client account.
  int number = 0;
  std::string tax_number;
};

// The target, or nothing when the document cannot be cancelled any more: its movement is gone,
// the cashier or purse that received the money has been closed since, or (with ESTSES) the
// employee's session that closed it has ended.
std::optional<CancellationTarget> FindCancellationTarget(const DocumentHeaderRow& header,
                                                         const DailyRecords& records);

// The movement from a client to a cashier that settled a sale charged to that client's account
// the same day: of equal session number, pay method and value, the nearest at or before the
// sale's hour.
std::optional<CashierMovement> FindSettlingMovement(const CashierMovement& sale,
                                                    const Table<CashierMovement>& day);

// The cashier operation of the movements that take back a document's money from the target.
int CancellationMovementType(const CancellationTarget& target);

// Takes the document's money back from the target: one movement a pay method with CNLORG, else
// one in cash for the whole. Each movement checks its cashier and prints its coupon.
void CancelDocumentPayments(const DocumentHeaderRow& header, const DailyRecords& records,
                            const CancellationTarget& target);

// What a cancellation writes. Without `waste` it only rewrites the document's header (the
// reprint's change of type and persons) and, when given, the tax number of its movements.
struct DocumentRewrite {
  const std::set<int>* waste = nullptr;  // Cancel mode: the seq_numbers cancelled with waste.
  const std::string* tax_number = nullptr;
  int employee = 0;  // Who cancels the lines; 0 keeps theirs.
  std::span<const PaymentLine> payments;
};

// Writes the context's header copy into the day's fdocheader and, in cancel mode, marks the sale
// lines cancelled and takes the client's points back, all in one transaction; the automatic
// card refund follows. False, with the reason shown, when the document is not in the day's
// tables any more or the loyalty step refuses.
[[nodiscard]] bool CancelArchivedDocument(Mesa& context, const DailyRecords& records,
                                          FechoMesa& record, const DocumentRewrite& rewrite);

// Erases the credited quantities that the credit note of that process recorded, in an edit of
// refundedquantity, so that the credited lines can be credited again.
void EraseCreditNoteQuantities(int credit_note_process, Table<RefundedQuantityRow>& edit);
