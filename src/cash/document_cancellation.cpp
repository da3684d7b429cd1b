/*
 * Cancels a closed document in the records of its day, in two separate parts.
 * `FindCancellationTarget` works out from the cashier movements where the document's money went
 * and whether that place is still open, and `CancelDocumentPayments` books the payments against
 * that target. `CancelArchivedDocument` rewrites the document itself: under a lock held by the
 * server it marks the lines, stores the header and takes back loyalty points in one transaction,
 * and after the commit it asks the payment terminal for a refund. The caller has to join the two
 * parts, since neither calls the other.
 */
#include "cash/document_cancellation.h"

#include <map>

#include "cash/daily_records.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/lock_client.h"
#include "payterm/electronic_payment.h"
#include "service/closing/table_loyalty.h"
#include "service/lines/line_data.h"
#include "service/tables/mesa.h"
#include "shop/cashier_movements.h"
#include "shop/document_series.h"
#include "shop/loyalty_points.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/transaction.h"

namespace {

// Operation types written over a sale line when its document is cancelled; the set of wasted lines
// decides between the two.
constexpr int kCancelledLine = 2;
constexpr int kCancelledWithWaste = 3;

// The records hand out their tables without the row type. A table that is not there stays null
// through the cast, and the callers check for it.
const Table<CashierMovement>* Movements(const DailyRecords& records) {
  return static_cast<const Table<CashierMovement>*>(records.cashier());
}
const Table<SessionOperation>* Sessions(const DailyRecords& records) {
  return static_cast<const Table<SessionOperation>*>(records.session());
}

// The document's movement in the pay method of its first payment, under the key by which its
// movements are booked.
std::optional<CashierMovement> DocumentMovement(const DocumentHeaderRow& header, int operation,
                                                int pay_method, const DailyRecords& records) {
  // A document can have several movements, one for each pay method, so the first with the wanted
  // method is taken.
  for (const CashierMovement& movement :
       FindDocumentMovements(operation, header.process, header.doc_number, records)) {
    if (movement.pay_method == pay_method) return movement;
  }
  return std::nullopt;
}

// A session row of that kind for the entity at or after the movement's session number.
bool ClosedSince(const Table<SessionOperation>& sessions, SessionOperationType kind,
                 bool by_cashier, int number, int abs_number) {
  // The comparison includes the number itself: for 120, a row numbered 119 is ignored and one
  // numbered 120 or 121 counts.
  for (const SessionOperation& row : sessions) {
    if (row.operation_type != kind || row.abs_number < abs_number) continue;
    if ((by_cashier ? row.cashier_code : row.employee_code) == number) return true;
  }
  return false;
}

// The short name of the document's kind, chosen by its cashier operation and used in the
// description of the cancelling movements.
std::string KindText(int doc_type) {
  switch (DocTypeToCashierOperation(doc_type)) {
    case 26:
    case 21: return TranslateText("NC\aLEN 4 Credit Note");
    case 18:
    case 24: return TranslateText("CrTk\aLEN 4 Credit ticket");
    case 23: return TranslateText("FT\aLEN 4 Sales ticket");
    case 25: return TranslateText("FS\aLEN 4 Sales ticket");
    case 20:
    case 22: return TranslateText("Doc.\aLEN 4 Document");
    default: return TranslateText("Tick\aLEN 4 Sales ticket");
  }
}

}  // namespace

// Among the movements that settle the sale, picks the one closest in time, counting backwards from
// the sale. On a tie the first one found stays.
std::optional<CashierMovement> FindSettlingMovement(const CashierMovement& sale,
                                                    const Table<CashierMovement>& day) {
  const int sale_minute = MinutesFromHhmmText(0, sale.cashier_hour);
  std::optional<CashierMovement> nearest;
  int nearest_distance = kMinutesPerDay;
  for (const CashierMovement& row : day) {
    if (!SettlesClientSale(row, sale)) continue;
    // The movements give only the time of day, so the distance wraps at midnight: a sale at 00:05
    // and a row at 23:50 give 5 - 1430 = -1425, which becomes 15. A row one minute after the sale
    // gets 1439 and so comes last. The second addition and remainder are needed because the
    // remainder of a negative number is negative in C++.
    const int distance =
        ((sale_minute - MinutesFromHhmmText(0, row.cashier_hour)) % kMinutesPerDay +
         kMinutesPerDay) %
        kMinutesPerDay;
    if (distance < nearest_distance) {
      nearest = row;
      nearest_distance = distance;
      if (distance == 0) break;
    }
  }
  return nearest;
}

// Nothing returned means that the document cannot be cancelled, because its money cannot be traced
// or its cashier or session has ended since. A target without an entity is a different answer:
// there is no money to give back, and `CancelDocumentPayments` then does nothing.
std::optional<CancellationTarget> FindCancellationTarget(const DocumentHeaderRow& header,
                                                         const DailyRecords& records) {
  CancellationTarget target;
  const int operation = DocTypeToCashierOperation(header.doc_type);
  if (header.doc_type == 0) return target;
  const auto* footer = static_cast<const Table<FooterRow>*>(records.fdocfooter());
  const auto* movements = Movements(records);
  const auto* sessions = Sessions(records);
  if (footer == nullptr || movements == nullptr || sessions == nullptr) return std::nullopt;
  // Payments are numbered from 0, and the first one's method picks the movement that stands for
  // the whole document.
  const std::optional<FooterRow> first_payment = footer->FindByKey(header.process, 0);
  if (!first_payment) return std::nullopt;
  const std::optional<CashierMovement> movement =
      DocumentMovement(header, operation, first_payment->pay_method, records);
  if (!movement) return std::nullopt;
  // A document booked on the client's account is reversed on that account, which no cashier
  // closing or clock-out ends, so the checks below are passed over.
  if (IsClientAccountOperation(operation)) {
    return CancellationTarget{.entity = CashierEntity::kClientAccount,
                              .number = header.client_code,
                              .tax_number = movement->nif};
  }
  // The movement that brought the money in, from which the closings are counted. It is replaced by
  // the settling movement when the sale first went through a client account.
  CashierMovement reference = *movement;
  if (movement->debt_entity_type == CashierEntity::kCashier ||
      movement->debt_entity_type == CashierEntity::kEmployeePurse) {
    target.entity = movement->debt_entity_type;
    target.number = movement->debt_entity_number;
  } else if ((movement->credit_entity_type == CashierEntity::kOther ||
              movement->credit_entity_number == 0) &&
             movement->debt_entity_type == CashierEntity::kClientAccount) {
    const std::optional<CashierMovement> settling = FindSettlingMovement(*movement, *movements);
    if (!settling) return std::nullopt;
    target.entity = settling->debt_entity_type;
    target.number = settling->debt_entity_number;
    reference = *settling;
  } else {
    return std::nullopt;
  }
  // Once the cashier has been closed after taking the money, that closing already covers it, and
  // nothing more may be booked there for this document.
  if (target.entity == CashierEntity::kCashier &&
      ClosedSince(*sessions, SessionOperationType::kCashierClosed, true, target.number,
                  reference.abs_number)) {
    return std::nullopt;
  }
  if (target.entity == CashierEntity::kEmployeePurse &&
      ClosedSince(*sessions, SessionOperationType::kClockOut, false, target.number,
                  reference.abs_number)) {
    return std::nullopt;
  }
  if (IsConfigOn("ESTSES")) {
    // Any clock-out after the document ends the session that it belongs to, not only the first.
    const int employee = IsConfigOn("ABREFX") ? header.opening_emp : header.closing_emp;
    // One is added so that a clock-out carrying the document's own number does not count, unlike
    // in the two checks above. `ABREFX` decides whether the session is that of the opener or of
    // the closer.
    if (ClosedSince(*sessions, SessionOperationType::kClockOut, false, employee,
                    header.abs_number + 1)) {
      return std::nullopt;
    }
  }
  target.tax_number = movement->nif;
  return target;
}

// A cashier gets a till receipt, while a client account or an employee's purse gets a transfer.
int CancellationMovementType(const CancellationTarget& target) {
  return target.entity == CashierEntity::kCashier ? kTillReceipt : kTransfer;
}

// Adds up the payments and books one movement for each pay method. With payments of 10 and 5 by
// one method and 20 by another, `CNLORG` gives movements of 15 and 20; without it there is a
// single one of 35 in cash.
void CancelDocumentPayments(const DocumentHeaderRow& header, const DailyRecords& records,
                            const CancellationTarget& target) {
  const auto* footer = static_cast<const Table<FooterRow>*>(records.fdocfooter());
  if (footer == nullptr || !target.entity) return;
  const bool by_method = IsConfigOn("CNLORG");
  std::map<int, double> values;
  for (const FooterRow& payment : footer->RowsWithKey(header.process)) {
    values[by_method ? payment.pay_method : kCashPayMethod] += payment.pay_value;
  }
  const std::string description =
      TranslateText("Canc %s %s/%d\aLEN 18", KindText(header.doc_type),
                    GetDocumentSeriesOfDocument(header.process), header.doc_number);
  for (const auto& [pay_method, value] : values) {
    CashierMovement movement =
        MakeMovement(CancellationMovementType(target), CashierEntity::kOther, 0, *target.entity,
                     target.number, pay_method, value, description);
    movement.nif = target.tax_number;
    static_cast<void>(
        RegisterCashierMovement(movement, false, TranslateText("Cancel").c_str(), 0, false));
  }
}

namespace {

// The server's lock on cancelling one document, held for as long as it lives when it was granted.
// A terminal that released it sent its changes first, so the next holder reads the document as
// it left it.
class CancellationLock {
 public:
  explicit CancellationLock(int process)
      : name_(Format("CANCEL%d", process)), held_(TryLockAndReturn(name_, POSTO) == kLockGranted) {}
  ~CancellationLock() {
    // Released only when it was granted; otherwise this would ask for the release of a lock that
    // another terminal holds.
    if (held_) NetReleaseLock(name_);
  }
  // A copy would release the same lock a second time, while the first holder still relies on it.
  CancellationLock(const CancellationLock&) = delete;
  CancellationLock& operator=(const CancellationLock&) = delete;

  bool held() const { return held_; }

 private:
  // Has to be declared before `held_`: members are initialised in this order, and the request for
  // the lock uses the name.
  std::string name_;
  bool held_;
};

// The audit file gives a cancelled document's status the moment it was cancelled; the signature
// keeps the moment it was made.
void RecordCancellationMoment(const DailyRecords& records, int process) {
  // Without a status table there is nowhere to keep the moment, and the cancellation goes on. A
  // row that the document already has is overwritten.
  auto* statuses = static_cast<Table<DocumentStatusRow>*>(records.FindTable(fdocstatus.name()));
  if (statuses == nullptr) return;
  const DocumentStatusRow row{.process = process,
                              .status = std::string(kCancelledStatus),
                              .status_date = MomentToIsoText(GetNowSplit())};
  static_cast<void>(statuses->InsertOrUpdate(row));
  static_cast<void>(statuses->Save());
}

}  // namespace

// Serves two uses: with a set of wasted lines it cancels the document, and without one it only
// stores the changed header and, if given, the tax number. The header is written as the caller
// left it in `context.opening`; no field of it is set here. False means that the document was not
// rewritten.
bool CancelArchivedDocument(Mesa& context, const DailyRecords& records, FechoMesa& record,
                            const DocumentRewrite& rewrite) {
  const DocumentHeaderRow header = context.opening;
  auto* headers = static_cast<Table<DocumentHeaderRow>*>(records.fdocheader());
  auto* details = static_cast<Table<DetailRow>*>(records.fdocdetail());
  if (headers == nullptr || details == nullptr || !headers->ExistsByKey(header.process)) {
    QueueErrorDialog(ErrorType::kInternal,
                     TranslateText("Register does not exist on openning files."));
    return false;
  }
  const bool cancelling = rewrite.waste != nullptr;
  // Declared outside the block so that it lives until the function returns: the next terminal to
  // get it then finds the committed header.
  std::optional<CancellationLock> lock;
  if (cancelling) {
    // Another terminal may be cancelling it at the same moment, or have cancelled it while the
    // lines were being marked here: what it did is read under the lock.
    lock.emplace(header.process);
    if (!lock->held()) {
      QueueErrorDialog(ErrorType::kDatabase,
                       TranslateText("The document is being cancelled on another terminal."));
      return false;
    }
    // Read from the records and not from `header`, which is the caller's copy and may be older
    // than another terminal's cancellation.
    if (headers->RowOrEmpty(header.process).canceled) {
      QueueErrorDialog(ErrorType::kDatabase, TranslateText("Document already canceled."));
      return false;
    }
    if (!rewrite.payments.empty()) record.SetPayments(rewrite.payments);
    const std::optional<AreaRow> area = gtrltloc.FindByKey(header.local);
    const bool refund = area && area->mloc_aut2.Has(AreaOption2::kRefund);
    LoyaltyAsked asked = LoyaltyAsked::kAsk;
    // Done before the transaction is opened, so a stop here leaves the document's lines and header
    // untouched.
    if (ProcessLoyaltyForTable(context, &record, LoyaltyEvent::kCancellation, asked, refund,
                               false) == LoyaltyOutcome::kStop) {
      return false;
    }
  }
  {
    Transaction transaction;
    if (cancelling) {
      for (int seq = 1;; ++seq) {
        std::optional<DetailRow> line = details->FindByKey(header.process, seq);
        if (!line || !IsSaleOperation(line->operation_type)) break;
        line->operation_type = rewrite.waste->contains(seq) ? kCancelledWithWaste : kCancelledLine;
        // The line refers to itself and keeps its own time as the related one, since it is changed
        // in place and no second line is written for the cancellation.
        line->relation_seq_number = line->seq_number;
        line->relation_time = line->operation_time;
        if (rewrite.employee != 0) line->employee_code = rewrite.employee;
        static_cast<void>(details->Update(*line));
      }
      static_cast<void>(details->Save());
    }
    static_cast<void>(headers->Update(header));
    static_cast<void>(headers->Save());
    if (cancelling) RecordCancellationMoment(records, header.process);
    if (rewrite.tax_number != nullptr) {
      SetDocumentTaxNumber(header, records, *rewrite.tax_number);
      static_cast<void>(records.cashier()->Save());
    }
    if (cancelling && header.client_code != kNoClient && IsConfigOn("PNTCCC")) {
      if (std::optional<ClientRow> client = gtrlmcli.FindByKey(header.client_code)) {
        // The points are worked out again from the document's total, and the client's row is
        // written only when there are some to take back.
        if (const int points = PointsForValue(header.total); points != 0) {
          client->points -= points;
          static_cast<void>(gtrlmcli.InsertOrUpdate(*client));
          static_cast<void>(gtrlmcli.Save());
        }
      }
    }
    // A failed commit returns before the payment terminal is asked, so no money goes back for a
    // document that is still valid.
    if (!transaction.Commit()) return false;
  }
  // Only the first payment is looked at, and its method has to be one with `autopay`. The
  // terminal's answer does not change the result, as the cancellation is already committed.
  if (cancelling && !rewrite.payments.empty()) {
    const PaymentLine& first = rewrite.payments.front();
    const std::optional<PaymentMethodRow> method = paymentmethod.FindByKey(first.method);
    if (method && method->autopay) {
      static_cast<void>(AutoRefundOnPaymentTerminals(DateToText(header.doc_date),
                                                     header.closing_hour, first.amount));
    }
  }
  return true;
}

// Removes the quantities recorded as refunded by one credit note. The table is not saved here, so
// the caller has to do that.
void EraseCreditNoteQuantities(int credit_note_process, Table<RefundedQuantityRow>& edit) {
  if (credit_note_process <= 0) return;
  for (const RefundedQuantityRow& row :
       edit.RowsByFields(&RefundedQuantityRow::credit_note, credit_note_process)) {
    static_cast<void>(edit.Erase(row));
  }
}
