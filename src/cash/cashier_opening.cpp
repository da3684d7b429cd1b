/*
 * Opens and closes a cashier's till by changing its row in gtrlcaix, recording a session operation
 * and booking the movements that carry the money in or out. OpenCashier and CloseCashierMoney each
 * do their writes under one Transaction, and a step that fails returns before Commit. The two meet
 * in cashiertransport: a close without a new shift stores there the cash that stays, and
 * GetCashierOpeningValues reads it at the next opening. RunCashierCloseReports comes after a
 * successful close and takes the definition as it was before.
 */
#include "cash/cashier_opening.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "cash/cash_reports.h"
#include "cash/cashier_date_dialog.h"
#include "cash/safebag.h"
#include "core/log.h"
#include "core/money.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "shop/business_day.h"
#include "shop/cashier_sessions.h"
#include "shop/employee_identification.h"
#include "shop/external_modules.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

// Amounts below this in absolute value count as zero, so the rounding residue of a double makes no
// movement.
constexpr double kZero = 0.000001;
constexpr int kLowestShift = 1;
constexpr int kHighestShift = 9;

// Codes used under CashierEntity::kOther: kTransport is the other side of cash carried from a
// close to an opening, kCompensation that of the rest a close takes out.
constexpr int kTransport = static_cast<int>(OtherEntity::kTransport);
constexpr int kCompensation = static_cast<int>(OtherEntity::kCompensation);

// The pay method's name in a movement's description, or the plain word when it is not defined.
std::string NamedByMethod(std::string_view with_name, std::string_view without, int method) {
  const std::optional<PaymentMethodRow> pay = paymentmethod.FindByKey(method);
  return pay ? TranslateText(with_name, pay->name) : TranslateText(without);
}

bool Stored(MovementResult result) { return result == MovementResult::kStored; }

}  // namespace

OpenCashierResult OpenCashier(int employee, int cashier_code, int shift,
                              std::optional<double> cash_amount, ClockWarning warning) {
  // Asked before the row is marked open below, because afterwards this cashier would itself count
  // as open.
  if (AreAllCashiersClosed()) WarnClockDateMismatch(warning);
  std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  if (!definition) return OpenCashierResult::kUnknown;
  if (definition->aberta != 0) {
    ShowErrorDialog(ErrorType::kDatabase, "Cashier is already open");
    return OpenCashierResult::kAlreadyOpen;
  }
  // A shift of 0 becomes 1 and 12 becomes 9. Clamping first means that the shift compared below is
  // the one stored.
  shift = std::clamp(shift, kLowestShift, kHighestShift);
  // Only a lower shift is refused: when GetCashierShift gives 3, shift 2 stops here while 3 and 4
  // go on.
  if (shift < GetCashierShift(cashier_code)) {
    ShowErrorDialog(ErrorType::kDatabase, "Cashier was opened today on superior shift.");
    return OpenCashierResult::kShiftUsed;
  }
  PayMethodAmounts opening{};
  if (cash_amount) {
    // A given amount replaces both the fund and the kept values, and the other pay methods stay at
    // zero. Even a given 0 does so, and then no receipt is booked.
    opening[kCashPayMethod] = *cash_amount;
  } else {
    GetCashierOpeningValues(employee, cashier_code, &opening);
  }
  // The opening is booked for its own opener, so a single-user cashier never refuses it.
  const int opener = std::max(employee != 0 ? employee : CurrentEmployee(), kNoEmployee);
  // The refusals and their dialogs come before this, so no message waits for an answer while the
  // transaction is open.
  Transaction transaction;
  definition->aberta = 1;
  definition->reserved.clear();
  definition->turno = shift;
  if (!gtrlcaix.Update(*definition) || !gtrlcaix.Save()) return OpenCashierResult::kNotStored;
  // GetCashierOpeningEmployee later finds the opener through this operation, by cashier, shift and
  // operation type.
  if (!RegisterSessionOperation({.cashier_code = cashier_code,
                                 .shift_number = shift,
                                 .operation_type = SessionOperationType::kCashierOpened,
                                 .employee_code = opener})) {
    return OpenCashierResult::kNotStored;
  }
  for (int method = 0; method < kPayMethodCount; ++method) {
    if (std::fabs(opening[method]) < kZero) continue;
    // The receiving entity is named first and the giving one second. Here the cashier receives
    // from transport; the closing movements name them the other way round.
    const CashierMovement in = MakeMovement(
        kTillReceipt, CashierEntity::kCashier, cashier_code, CashierEntity::kOther, kTransport,
        method, opening[method], TranslateText("Transf.to cashier %d\aLEN 18", cashier_code));
    if (!Stored(RegisterCashierMovement(in, false, nullptr, opener, false))) {
      return OpenCashierResult::kNotStored;
    }
  }
  return transaction.Commit() ? OpenCashierResult::kOpened : OpenCashierResult::kNotStored;
}

// A non-zero fund wins outright and the kept rows are then not read; an unknown employee or a zero
// fund falls through to them. Kept rows of 50 in cash and 30 in another method return 80, with
// each part in its own slot. `amounts` may be null when only the total is wanted.
double GetCashierOpeningValues(int employee, int cashier_code, PayMethodAmounts* amounts) {
  PayMethodAmounts local{};
  PayMethodAmounts& values = amounts != nullptr ? *amounts : local;
  values.fill(0);
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  if (row && std::fabs(row->cashierfund) >= kZero) {
    values[kCashPayMethod] = row->cashierfund;
    return row->cashierfund;
  }
  double total = 0;
  for (const CashierTransportRow& kept : cashiertransport.RowsWithKey(cashier_code)) {
    if (std::fabs(kept.value) < kZero) continue;
    // In C++ the remainder of a negative number is negative, so the count is added before the
    // second remainder to keep the index inside the array. With a count of 10, -3 would land in
    // slot 7 and 13 in slot 3. Several rows can share a slot, hence the addition.
    values[((kept.pay_method % kPayMethodCount) + kPayMethodCount) % kPayMethodCount] += kept.value;
    total += kept.value;
  }
  return total;
}

int GetCashierOpeningEmployee(int cashier_code) {
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  if (!definition || definition->aberta == 0) return -1;
  int employee = -1;
  // Starts below zero so that a row numbered 0 can still be taken.
  int latest = -1;
  for (const SessionOperation& row : session.RowsByFields(
           &SessionOperation::cashier_code, cashier_code, &SessionOperation::shift_number,
           definition->turno, &SessionOperation::operation_type,
           SessionOperationType::kCashierOpened)) {
    // A cashier closed and reopened on the same shift has several opening rows, and the highest
    // abs_number wins: of row 12 by employee 4 and row 20 by employee 7, the answer is 7.
    if (row.abs_number > latest) {
      latest = row.abs_number;
      employee = row.employee_code;
    }
  }
  return employee;
}

bool CloseCashierMoney(int cashier_code, double transport, std::optional<int> new_shift,
                       int employee, const CashierCloseCount& count) {
  std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  if (!definition || definition->aberta == 0) return false;
  // A used shift would mix two shifts' movements in one report.
  if (new_shift && *new_shift < GetCashierShift(cashier_code)) {
    ShowErrorDialog(ErrorType::kDatabase, "Cashier was opened today on superior shift.");
    return false;
  }
  // Read once, before anything is booked, because the closing movements below are worked out from
  // this snapshot.
  PayMethodAmounts balance{};
  const double total = EntityBalance(CashierEntity::kCashier, cashier_code, &balance);
  const auto book = [&](const CashierMovement& movement) {
    return Stored(RegisterCashierMovement(movement, false, nullptr, employee, false));
  };

  Transaction transaction;
  // A withdrawal takes the place of the count: when both are given, the counted values get no
  // movements here.
  if (count.withdrawal != nullptr) {
    if (!PrintWithdrawalSlip(cashier_code, *count.withdrawal)) return false;
  } else if (count.counted) {
    for (int method = 0; method < kPayMethodCount; ++method) {
      const double counted = (*count.counted)[method];
      if (std::fabs(counted) < kZero) continue;
      // Both sides are the cashier's count entity, so this records a figure and takes nothing from
      // the cashier itself.
      if (!book(MakeMovement(kTransfer, CashierEntity::kCashierCount, cashier_code,
                             CashierEntity::kCashierCount, cashier_code, method, counted,
                             NamedByMethod("Count: %s", "Count", method)))) {
        return false;
      }
    }
  }
  // Also in a forced close, which counted nothing: the slip then shows what the till should hold.
  if (IsConfigOn("CXCONT") && std::fabs(total) >= kZero) {
    PrintActualValues(cashier_code, IsConfigOn("GAPUR2"), employee);
  }
  for (int method = 0; method < kPayMethodCount; ++method) {
    // With 250 in cash and a transport of 100, 150 leaves here and 100 in the movement after the
    // loop, together the whole balance. With only 80 in cash the remainder is -20, and -20 plus
    // 100 again makes 80.
    const double remaining = balance[method] - (method == kCashPayMethod ? transport : 0);
    if (std::fabs(remaining) < kZero) continue;
    if (!book(MakeMovement(kTillOutgoing, CashierEntity::kOther, kCompensation,
                           CashierEntity::kCashier, cashier_code, method, remaining,
                           NamedByMethod("Closing: %s", "Closing", method)))) {
      return false;
    }
  }
  if (!book(MakeMovement(kTillOutgoing, CashierEntity::kOther, kTransport, CashierEntity::kCashier,
                         cashier_code, kCashPayMethod, transport,
                         TranslateText("Balance transport\aLEN 18")))) {
    return false;
  }
  // Uses the shift still in `definition`, so it must stay ahead of the change of turno below.
  if (!RegisterSessionOperation({.cashier_code = cashier_code,
                                 .shift_number = definition->turno,
                                 .operation_type = SessionOperationType::kCashierClosed,
                                 .employee_code = employee})) {
    return false;
  }
  // In a transfer aberta stays set and the transport comes straight back as a receipt, so
  // cashiertransport is not written.
  if (new_shift) {
    definition->reserved.clear();
    definition->turno = *new_shift;
    if (!gtrlcaix.Update(*definition) || !gtrlcaix.Save()) return false;
    if (!RegisterSessionOperation({.cashier_code = cashier_code,
                                   .shift_number = *new_shift,
                                   .operation_type = SessionOperationType::kCashierOpened,
                                   .employee_code = employee}) ||
        !book(MakeMovement(kTillReceipt, CashierEntity::kCashier, cashier_code,
                           CashierEntity::kOther, kTransport, kCashPayMethod, transport,
                           TranslateText("Bal. transported\aLEN 18")))) {
      return false;
    }
  } else {
    // An unchanged row is left as it is.
    static_cast<void>(cashiertransport.InsertOrUpdate(
        {.code = cashier_code, .pay_method = kCashPayMethod, .value = transport}));
    if (!cashiertransport.Save()) return false;
    definition->aberta = 0;
    if (!gtrlcaix.Update(*definition) || !gtrlcaix.Save()) return false;
  }
  if (!transaction.Commit()) return false;
  // Logged only once the commit has succeeded. The figure is the sum of the counted values, or 0
  // when no count was made.
  LogMessage(
      LogClass::kFlow, 1, "cashier %d closed with %s counted", cashier_code,
      FormatMoney(count.counted ? std::accumulate(count.counted->begin(), count.counted->end(), 0.0)
                                : 0.0));
  return true;
}

// The definition must carry the shift that ended, since a transfer has by now written the new one
// to the table.
void RunCashierCloseReports(const CashierDefinition& definition) {
  const int cashier_code = definition.codigo;
  const int shift = definition.turno;
  const DayNumber day = GetLogicDate();
  const SessionReportBlocks blocks{IsConfigOn("GAP11"), IsConfigOn("GAP12"), IsConfigOn("GAP13"),
                                   IsConfigOn("GAP14")};
  if (IsConfigOn("GAPUR2")) {
    PrintCashierReport(day, shift, cashier_code, IsConfigOn("GAP21"), IsConfigOn("GAP22"),
                       IsConfigOn("GAP24"), true, -1);
  }
  if (IsConfigOn("GAP2S")) {
    PrintAllSessionsReport(day, blocks, -1, 0, IsConfigOn("GAP2T"), cashier_code);
  }
  RunEventReports(ReportEvent::kCashierClose, shift, cashier_code, day);
  // With cashiers 1 and 2 open on the same shift, closing 1 returns here and closing 2 goes on to
  // the shift's reports. The cashier itself is left out because after a transfer its row is still
  // open.
  for (const CashierDefinition& other : gtrlcaix) {
    if (other.aberta == 1 && other.turno == shift && other.codigo != cashier_code) return;
  }
  ExternalModulesOnSessionText(std::to_string(shift));
  if (IsConfigOn("GAPUR3")) {
    PrintShiftReport(day, shift, IsConfigOn("GAP31"), IsConfigOn("GAP32"), true, -1);
  }
  if (IsConfigOn("GAP3S")) PrintAllSessionsReport(day, blocks, -1, 0, true, 0);
  RunEventReports(ReportEvent::kShiftClose, shift, 0, day);
}
