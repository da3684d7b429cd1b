#include "cash/clock_in.h"

#include <algorithm>
#include <cmath>

#include "cash/cash_reports.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/translation.h"
#include "devices/beverage_credits.h"
#include "network/employees/clock_in_record.h"
#include "network/employees/clock_state.h"
#include "network/remote_terminal_list.h"
#include "printing/print_job.h"
#include "screen/message_dialog.h"
#include "service/tables/employee_tables.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "shop/cashier_sessions.h"
#include "shop/day_stamp.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

constexpr double kZero = 0.000001;

std::string InternalName(int employee) {
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  return row ? row->internal_name : std::to_string(employee);
}

std::string DayText(DayNumber day) { return DateToText(day); }

// The slip goes to the printer of the employee's cashier.
std::optional<std::pair<ClockInRow, CashierDefinition>> SlipSubject(int employee) {
  const std::optional<ClockInRow> clock_in = gtrlses.FindByKey(employee);
  if (!clock_in || clock_in->numero == 0) return std::nullopt;
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(clock_in->caixa);
  if (!definition) return std::nullopt;
  return std::pair{*clock_in, *definition};
}

bool HasPendingDeliveries(int employee) {
  for (const DeliveryOrderRow& order : gtrldlvr) {
    if (order.entr == employee) return true;
    if (order.entr <= 0) {
      const std::optional<DocumentHeaderRow> header = fdocheader.FindByKey(order.proc);
      if (header && header->closing_emp == employee) return true;
    }
  }
  return false;
}

}  // namespace

ClockInResult ClockInEmployee(int employee, int cashier_code, bool with_purse, double handling_fund,
                              int handheld, bool remote) {
  if (!gtrlmemp.ExistsByKey(employee)) return ClockInResult::kUnknownEmployee;
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  if (!definition || definition->aberta != 1) return ClockInResult::kCashierNotOpen;
  if (IsEmployeeClockedIn(employee)) return ClockInResult::kAlreadyClockedIn;
  const double fund = handling_fund < kZero ? 0 : handling_fund;
  const bool moves_fund = with_purse && fund > kZero;
  const int acting = remote ? employee : std::max(CurrentEmployee(), kNoEmployee);
  // A fund that cannot leave the cashier would leave a clock-in without its purse.
  if (moves_fund && !IsCashierAvailableToEmployee(acting, cashier_code, !remote)) {
    return ClockInResult::kCashierNotAvailable;
  }
  Transaction transaction;
  const int shift = GetEmployeeShift(employee);
  // A refusal here has been queued; the cashier was checked above, so the operation is written.
  static_cast<void>(RecordClockIn(employee, cashier_code, handheld, with_purse, fund, shift));
  static_cast<void>(RegisterSessionOperation({.cashier_code = cashier_code,
                                              .shift_number = shift,
                                              .operation_type = SessionOperationType::kClockIn,
                                              .employee_code = employee}));
  if (moves_fund) {
    const CashierMovement purse = MakeMovement(
        kTransfer, CashierEntity::kEmployeePurse, employee, CashierEntity::kCashier, cashier_code,
        kCashPayMethod, fund, TranslateText("Employee purse %s\aLEN 30", InternalName(employee)));
    if (RegisterCashierMovement(purse, remote, nullptr, acting, false) != MovementResult::kStored) {
      return ClockInResult::kCashierNotAvailable;  // Leaving undoes the clock-in.
    }
  }
  if (!transaction.Commit()) return ClockInResult::kCashierNotAvailable;
  return ClockInResult::kDone;
}

ClockOutResult CloseEmployeeSession(int employee, bool remote, int commission_group,
                                    CloseMode mode) {
  if (EmployeeHasOpenTables(employee)) return ClockOutResult::kOpenTables;
  if (mode < CloseMode::kForced && HasPendingDeliveries(employee)) {
    return ClockOutResult::kOpenTables;
  }
  const std::optional<ClockInRow> clock_in = gtrlses.FindByKey(employee);
  if (!clock_in || clock_in->numero == 0) return ClockOutResult::kNotClockedIn;
  if (PrintBeverageCredits() && mode < CloseMode::kForced) {
    if (remote || mode == CloseMode::kManual) return ClockOutResult::kNegativeBeverageCredits;
    if (!AskOkCancel("There are Beverage negative credits. Are you sure you want to close the "
                     "session?")) {
      return ClockOutResult::kNegativeBeverageCredits;
    }
  }
  // The movements below are booked for the same employee that this check accepts.
  const int acting = remote ? employee : std::max(CurrentEmployee(), kNoEmployee);
  if (!IsCashierAvailableToEmployee(acting, clock_in->caixa, !remote)) {
    return ClockOutResult::kCashierNotAvailable;
  }
  if (FindMesa(SelfConsumptionBase() + employee) != nullptr) {
    CloseConsumptionTable(SelfConsumptionBase() + employee, employee, remote);
  }

  Transaction transaction;
  if (clock_in->bolsa) {
    PayMethodAmounts purse{};
    EntityBalance(CashierEntity::kEmployeePurse, employee, &purse);
    for (int method = 0; method < kPayMethodCount; ++method) {
      if (std::fabs(purse[method]) < kZero) continue;
      const std::optional<PaymentMethodRow> pay = paymentmethod.FindByKey(method);
      const std::string description =
          pay ? Format("%2.2s %s", pay->name, InternalName(employee))
              : TranslateText("Empl. %s\aLEN 18", InternalName(employee));
      static_cast<void>(RegisterCashierMovement(
          MakeMovement(kTransfer, CashierEntity::kCashier, clock_in->caixa,
                       CashierEntity::kEmployeePurse, employee, method, purse[method], description),
          remote, nullptr, acting, false));
    }
  }
  static_cast<void>(RegisterSessionOperation({.cashier_code = clock_in->caixa,
                                              .shift_number = clock_in->numero,
                                              .operation_type = SessionOperationType::kClockOut,
                                              .employee_code = employee}));
  const bool report_printed = IsConfigOn("GAPUR1");
  if (!report_printed && !IsConfigOn("PRTSES")) PrintClockOutSlip(employee);
  const double balance = PrintEmployeeSessionReport(
      GetLogicDate(), employee, clock_in->numero, report_printed,
      {IsConfigOn("GAP11"), IsConfigOn("GAP12"), IsConfigOn("GAP13"), IsConfigOn("GAP14")}, nullptr,
      remote, true, -1, commission_group);
  RunEventReports(ReportEvent::kSessionClose, employee, clock_in->numero);
  ClockInRow closed = *clock_in;
  closed.numero = 0;
  closed.comando = 0;
  static_cast<void>(gtrlses.Update(closed) && gtrlses.Save());
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  if (row && row->update_cc && std::fabs(balance) >= kZero) {
    const std::string description = TranslateText("Balance %s\aLEN 18", row->internal_name);
    const CashierMovement booking =
        balance > 0 ? MakeMovement(kTillOutgoing, CashierEntity::kEmployeeAccount, employee,
                                   CashierEntity::kCashier, clock_in->caixa, kCashPayMethod,
                                   balance, description)
                    : MakeMovement(kTillReceipt, CashierEntity::kCashier, clock_in->caixa,
                                   CashierEntity::kEmployeeAccount, employee, kCashPayMethod,
                                   -balance, description);
    static_cast<void>(RegisterCashierMovement(booking, remote, nullptr, acting, false));
  }
  if (!transaction.Commit()) {
    LogMessage(LogClass::kFlow, 1, "the clock-out of employee %d could not be stored", employee);
    return ClockOutResult::kNotStored;
  }
  LogMessage(LogClass::kFlow, 1, "employee %d clocked out of cashier %d", employee,
             clock_in->caixa);
  ShowRemoteTerminalList();
  return ClockOutResult::kDone;
}

void PrintClockInSlip(int employee) {
  if (IsConfigOn("PRTSES")) return;
  const auto subject = SlipSubject(employee);
  if (!subject) return;
  const auto& [clock_in, definition] = *subject;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddDoubleCentredLine(TranslateText("CLOCK-IN\aLEN C20"));
  job.AddCentredLine(gtrlmemp.RowOrEmpty(employee).name);
  const HmsTime now = GetNowSplit().time;
  job.AddCentredLine(TranslateText("Date %s  Time %02d:%02d\aLEN 40", DayText(GetLogicDate()),
                                   now.hour, now.minute));
  job.AddCentredLine(
      TranslateText("Clock-in n.%d Cashier %d\aLEN 40", clock_in.numero, clock_in.caixa));
  if (clock_in.bolsa) {
    PayMethodAmounts purse{};
    EntityBalance(CashierEntity::kEmployeePurse, employee, &purse);
    job.AddCentredLine(
        TranslateText("Handling Funds %s\aLEN 40", FormatMoney(purse[kCashPayMethod])));
  }
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(definition.impr, nullptr);
}

void PrintClockOutSlip(int employee) {
  const auto subject = SlipSubject(employee);
  if (!subject) return;
  const auto& [clock_in, definition] = *subject;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddDoubleCentredLine(TranslateText("CLOCK-OUT"));
  job.AddCentredLine(gtrlmemp.RowOrEmpty(employee).name);
  const DayAndTime now = GetNowSplit();
  job.AddCentredLine(
      TranslateText("Date %s  Time %02d:%02d", DayText(now.day), now.time.hour, now.time.minute));
  job.AddCentredLine(TranslateText("Clock-in n.%d cashier %d", clock_in.numero, clock_in.caixa));
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(definition.impr, nullptr);
}
