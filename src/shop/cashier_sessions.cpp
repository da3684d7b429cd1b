/*
 * Hands out shift numbers, records session operations and decides which cashier an employee or
 * terminal works with. The shift functions only read the day's `session` rows, so a number stays
 * free until RegisterSessionOperation stores a row that carries it. Availability joins a cashier's
 * definition in `gtrlcaix` to the `session` row that opened its current shift.
 */
#include "shop/cashier_sessions.h"

#include "core/error_queue.h"
#include "core/settings.h"
#include "screen/message_dialog.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/day_stamp.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kFirstShift = 1;
constexpr int kLastShift = 98;
constexpr int kNoFreeShift = 99;

// The member pointer chooses whose rows count, so cashiers and employees share one search. It
// returns the lowest gap: with shifts 1 and 3 stored, the answer is 2.
int FirstFreeShift(SessionOperationType operation, int SessionOperation::*who, int code) {
  for (int shift = kFirstShift; shift <= kLastShift; ++shift) {
    if (!session.ExistsByFields(who, code, &SessionOperation::shift_number, shift,
                                &SessionOperation::operation_type, operation)) {
      return shift;
    }
  }
  return kNoFreeShift;
}

}  // namespace

bool RegisterSessionOperation(SessionOperation operation) {
  if (!gtrlcaix.ExistsByKey(operation.cashier_code)) {
    QueueErrorDialog(ErrorType::kInternal, "Cannot do a register into a closed cashier.");
    return false;
  }
  const std::optional<std::int64_t> number = CashCounter(kSessionCounter, 1);
  if (!number) return false;
  // The number, date and hour given by the caller are overwritten here; the other fields are
  // stored as passed.
  operation.abs_number = static_cast<int>(*number);
  operation.session_date = GetLogicDate();
  operation.session_hour = ClockHourText();
  if (!session.Insert(operation)) return false;
  return session.Save();
}

int GetCashierShift(int cashier) {
  return FirstFreeShift(SessionOperationType::kCashierOpened, &SessionOperation::cashier_code,
                        cashier);
}

int GetEmployeeShift(int employee) {
  return FirstFreeShift(SessionOperationType::kClockIn, &SessionOperation::employee_code, employee);
}

bool IsCashierAvailableToEmployee(int employee, int cashier, bool warn) {
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier);
  if (!definition || definition->aberta == 0 || definition->single_user == 0) return true;
  // Matching on `turno` picks the opening of the current shift, so whoever opened an earlier shift
  // today has no claim.
  const std::optional<SessionOperation> opening = session.FindByFields(
      &SessionOperation::cashier_code, cashier, &SessionOperation::shift_number, definition->turno,
      &SessionOperation::operation_type, SessionOperationType::kCashierOpened);
  // Without an opening row there is no owner to protect, and the cashier counts as available.
  if (!opening || opening->employee_code == employee) return true;
  if (EmployeeMay(employee, AccessOption::kSuperviseSafebagWithdrawals)) return true;
  if (warn) {
    const std::string owner =
        gtrlmemp.FindByKey(opening->employee_code).value_or(EmployeeRow{}).internal_name;
    ShowErrorDialog(ErrorType::kAccess, "This cashier was assigned to user: " + owner);
  }
  return false;
}

int GetTerminalFixedCashier() { return GetTerminalConfigInt("CXFIXA"); }

bool WarnIfTerminalCashierClosed() {
  const int fixed = GetTerminalFixedCashier();
  if (fixed == 0) return false;
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(fixed);
  // A fixed cashier that has no definition counts as closed too.
  if (definition && definition->aberta != 0) return false;
  ShowErrorDialog(ErrorType::kAccess, "This terminal has a closed cashier.");
  return true;
}

int GetEmployeeCashier(int employee, const int* terminal) {
  if (terminal != nullptr) {
    const int fixed = GetTerminalConfigInt("CXFIXA", 0, *terminal);
    if (fixed != 0) return fixed;
  }
  const std::optional<ClockInRow> clock_in = gtrlses.FindByKey(employee);
  // A clock-in row whose `numero` is 0 does not count, even when its `caixa` is filled.
  if (clock_in && clock_in->numero != 0) return clock_in->caixa;
  return 0;
}
