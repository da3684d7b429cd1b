#include "cash/closed_process.h"

#include "cash/daily_records.h"
#include "cash/document_cancellation.h"
#include "core/translation.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kOldClientAccountMethod = 9;

std::optional<ClockInRow> OpenSession(int employee) {
  std::optional<ClockInRow> row = gtrlses.FindByKey(employee);
  if (!row || row->numero == 0) return std::nullopt;
  return row;
}

bool IsSaleOnAccount(const CashierMovement& movement) {
  return movement.debt_entity_type == CashierEntity::kClientAccount &&
         (movement.credit_entity_type == CashierEntity::kOther ||
          movement.credit_entity_number == 0);
}

// What the checks found, for the writes.
struct Checked {
  ClosedProcessRefusal refusal = ClosedProcessRefusal::kNone;
  DocumentHeaderRow header;
  CashierMovement movement;
  int closer = 0;
};

Checked Check(int process, const ClosedProcessChange& change, bool compare_tills) {
  Checked checked;
  auto refuse = [&checked](ClosedProcessRefusal refusal) {
    checked.refusal = refusal;
    return checked;
  };
  const std::optional<DocumentHeaderRow> header = fdocheader.FindByKey(process);
  if (!header) return refuse(ClosedProcessRefusal::kProcessNotFound);
  checked.header = *header;
  const int operation = DocTypeToCashierOperation(header->doc_type);
  const std::optional<ClockInRow> old_closer = OpenSession(header->closing_emp);
  if (!old_closer) return refuse(ClosedProcessRefusal::kSessionClosed);
  if (change.pay_method != 0 &&
      (!fdocfooter.ExistsByKey(process, 0) || fdocfooter.ExistsByKey(process, 1))) {
    return refuse(ClosedProcessRefusal::kSeveralPayments);
  }
  if (change.opening_employee != 0 && !OpenSession(change.opening_employee)) {
    return refuse(ClosedProcessRefusal::kSessionClosed);
  }
  checked.closer = change.closing_employee != 0 ? change.closing_employee : header->closing_emp;
  if ((IsClientAccountOperation(operation) && change.pay_method != 0) ||
      change.pay_method == kOldClientAccountMethod) {
    return refuse(ClosedProcessRefusal::kClientAccount);
  }
  DailyRecords records;
  records.Open(GetLogicDate());
  const std::vector<CashierMovement> movements =
      FindDocumentMovements(operation, process, header->doc_number, records, 1);
  if (movements.empty()) return refuse(ClosedProcessRefusal::kNoMovement);
  checked.movement = movements.front();
  // Changing the method of a sale on account moves the settling movement too; without one the
  // payment and the till would part.
  if (change.pay_method != 0 && IsSaleOnAccount(checked.movement) &&
      !FindSettlingMovement(checked.movement, cashier)) {
    return refuse(ClosedProcessRefusal::kNoMovement);
  }
  const std::optional<ClockInRow> closer = OpenSession(checked.closer);
  if (!closer) return refuse(ClosedProcessRefusal::kSessionClosed);
  bool in_time = false;
  for (const SessionOperation& row :
       session.RowsByFields(&SessionOperation::operation_type, SessionOperationType::kClockIn,
                            &SessionOperation::employee_code, checked.closer,
                            &SessionOperation::shift_number, closer->numero)) {
    if (row.abs_number <= header->abs_number) in_time = true;
  }
  if (!in_time) return refuse(ClosedProcessRefusal::kNoSessionAtClose);
  if (compare_tills) {
    if (closer->bolsa != old_closer->bolsa) return refuse(ClosedProcessRefusal::kPurseMismatch);
    if (!closer->bolsa && closer->caixa != old_closer->caixa) {
      return refuse(ClosedProcessRefusal::kCashierMismatch);
    }
  }
  return checked;
}

// Stores the movement as changed; a new pay method, which is part of its key, erases the old row.
void Rewrite(const CashierMovement& old_row, CashierMovement changed, int pay_method) {
  if (pay_method == 0) {
    static_cast<void>(cashier.Update(changed));
    return;
  }
  static_cast<void>(cashier.Erase(old_row));
  changed.pay_method = pay_method;
  static_cast<void>(cashier.Insert(changed));
}

}  // namespace

ClosedProcessRefusal CheckClosedProcessChange(int process, const ClosedProcessChange& change,
                                              bool compare_tills) {
  return Check(process, change, compare_tills).refusal;
}

std::string ClosedProcessRefusalText(ClosedProcessRefusal refusal) {
  switch (refusal) {
    case ClosedProcessRefusal::kNone: return {};
    case ClosedProcessRefusal::kProcessNotFound: return TranslateText("Process not found.");
    case ClosedProcessRefusal::kSessionClosed: return TranslateText("Session already closed.");
    case ClosedProcessRefusal::kSeveralPayments:
      return TranslateText("Process was closed with more than one payment method.");
    case ClosedProcessRefusal::kClientAccount:
      return TranslateText("Process was closed to a client account.");
    case ClosedProcessRefusal::kNoMovement: return TranslateText("Cashier detail not found.");
    case ClosedProcessRefusal::kNoSessionAtClose:
      return TranslateText("The employee hadn't session when the table was closed.");
    case ClosedProcessRefusal::kPurseMismatch:
      return TranslateText("One of the employees was working with purse and the other wasn't.");
    case ClosedProcessRefusal::kCashierMismatch:
      return TranslateText("The employees aren't working to the same cashier.");
  }
  return {};
}

std::optional<std::string> ChangeClosedProcess(int process, const ClosedProcessChange& change) {
  const Checked checked = Check(process, change, true);
  if (checked.refusal != ClosedProcessRefusal::kNone) {
    return ClosedProcessRefusalText(checked.refusal);
  }
  Transaction transaction;
  if (change.pay_method != 0) {
    FooterRow payment = fdocfooter.RowOrEmpty(process, 0);
    payment.pay_method = change.pay_method;
    static_cast<void>(fdocfooter.Update(payment));
  }
  DocumentHeaderRow header = checked.header;
  if (change.opening_employee != 0) header.opening_emp = change.opening_employee;
  if (change.closing_employee != 0) header.closing_emp = change.closing_employee;
  static_cast<void>(fdocheader.Update(header));
  CashierMovement movement = checked.movement;
  if (movement.debt_entity_type == CashierEntity::kCashier ||
      movement.debt_entity_type == CashierEntity::kEmployeePurse) {
    if (movement.debt_entity_type == CashierEntity::kEmployeePurse) {
      movement.debt_entity_number = checked.closer;
    }
    Rewrite(checked.movement, movement, change.pay_method);
  } else if (IsSaleOnAccount(movement) && change.pay_method != 0) {
    if (const std::optional<CashierMovement> settling = FindSettlingMovement(movement, cashier)) {
      Rewrite(movement, movement, change.pay_method);
      Rewrite(*settling, *settling, change.pay_method);
    }
  }
  static_cast<void>(fdocfooter.Save());
  static_cast<void>(fdocheader.Save());
  static_cast<void>(cashier.Save());
  if (!transaction.Commit()) return TranslateText("Process not found.");
  return std::nullopt;
}
