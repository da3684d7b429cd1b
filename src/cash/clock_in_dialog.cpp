#include "cash/clock_in_dialog.h"

#include "cash/cashier_lists_screen.h"
#include "cash/clock_in.h"
#include "core/format.h"
#include "network/employees/clock_in_record.h"
#include "network/employees/clock_state.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kClockInHelp = 5037;
constexpr int kClockOutHelp = 5046;
constexpr Ticks kConnectionRefresh = 50;

// What the clock-in window remembers of each employee's last choice.
std::string Remembered(const char* prefix, int employee) {
  return Format("%s%06d", prefix, employee);
}

std::string CommissionKey(int employee) {
  return Format("CMFXDEF%06d", gtrlmemp.RowOrEmpty(employee).category);
}

void WaitForRemote() {
  Window window({0, 0, 32, 10}, "Connection");
  window.Centre();
  Texto line1(window, {1, 1}, "Waiting for Remote", {.font = FontSize::kNormal});
  Texto line2(window, {1, 4}, "to establish connection", {.font = FontSize::kNormal});
  PendingRemoteClockIn& pending = PendingRemoteClockInState();
  while (pending.employee != 0 && !ExitRequested()) {
    window.Run({.exitable = true, .timeout = kConnectionRefresh});
  }
  ClearEscape();
  pending.employee = 0;
}

}  // namespace

void ClockInDialog(int employee) {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kHelp = 3,
    kPurse = 4,
    kFund = 5,
    kEmployee = 14
  };
  if (gtrlcaix.empty()) {
    ShowErrorDialog(ErrorType::kDatabase, "There are no open cashiers");
    return;
  }
  Window window({0, 0, 58, 30}, "Clock-in");
  window.Centre();
  Lista employees(window, {1, 1, 23, 28}, "Employee", kEmployee);
  Lista cashiers(window, {25, 1, 32, 6}, "Cashier", kListPressed);
  CheckBox with_purse(window, {25, 8, 32}, "With Purse", kPurse);
  TextBox fund(window, {25, 12, 32}, "Handling Fund",
               {.format = FieldFormat::kAmount, .code = kFund, .max_length = 12});
  CheckBox with_remote(window, {25, 19, 32}, "With Remote");
  StandardButtons buttons(window, {25, 23}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  if (!FillCashierList(cashiers, false, false)) return;
  const bool anyone = employee <= 0 || EmployeeMay(employee, AccessOption::kOpenSessionAnyone);
  for (const EmployeeRow& row : gtrlmemp) {
    if (row.deleted || IsEmployeeClockedIn(row.code)) continue;
    if (anyone || row.code == employee) employees.InsertSorted(row.internal_name, row.code);
  }

  double typed_fund = 0;
  CommandCode pressed = kEmployee;
  for (;;) {
    const int chosen = employees.SelectedCode();
    if (pressed == kEmployee) {
      buttons.ok.SetEnabled(chosen > 0);
      if (chosen > 0) {
        typed_fund = GetSharedDouble(Remembered("FME", chosen));
        with_purse.SetChecked(GetSharedInt(Remembered("CBE", chosen)) != 0);
        with_remote.SetChecked(GetSharedInt(Remembered("CCE", chosen)) != 0);
        const int remembered = GetSharedInt(Remembered("CXE", chosen));
        if (remembered != 0) cashiers.SelectCode(CashierItemCode(remembered));
      }
    }
    if (pressed == kFund) typed_fund = fund.GetNumber();
    fund.SetEnabled(with_purse.checked());
    if (with_purse.checked()) {
      fund.SetNumber(typed_fund);
    } else {
      fund.SetText("");
    }
    pressed = window.Run();
    if (pressed == kHelp) ShowHelp(kClockInHelp);
    if (pressed == kCancel) return;
    if (pressed == kOk && employees.SelectedCode() > 0) break;
  }

  const int chosen = employees.SelectedCode();
  const int cashier_code = CodeOfItem(cashiers.SelectedCode());
  const bool purse = with_purse.checked();
  const double amount = purse ? fund.GetNumber() : 0;
  SetSharedDouble(Remembered("FME", chosen), amount, Broadcast::kYes);
  SetSharedInt(Remembered("CBE", chosen), purse ? 1 : 0, Broadcast::kYes);
  SetSharedInt(Remembered("CCE", chosen), with_remote.checked() ? 1 : 0, Broadcast::kYes);
  SetSharedInt(Remembered("CXE", chosen), cashier_code, Broadcast::kYes);
  window.hide();
  if (with_remote.checked()) {
    PendingRemoteClockInState() = {chosen, purse, cashier_code, amount};
    WaitForRemote();
    return;
  }
  switch (ClockInEmployee(chosen, cashier_code, purse, amount, 0, false)) {
    case ClockInResult::kDone: PrintClockInSlip(chosen); break;
    case ClockInResult::kUnknownEmployee:
      ShowErrorDialog(ErrorType::kInternal, "Unknown employee.");
      break;
    case ClockInResult::kCashierNotOpen:
      ShowErrorDialog(ErrorType::kInternal, "Closed cashier.");
      break;
    case ClockInResult::kAlreadyClockedIn:
      ShowErrorDialog(ErrorType::kDatabase, "Clock-in already done for employee");
      break;
    case ClockInResult::kCashierNotAvailable: break;  // The cashier said why.
  }
}

bool ClockOutDialog(int employee, bool fast, CloseMode mode) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3 };
  const std::vector<ParamRow> groups = gtrltprm.RowsWithKey(std::string("CMFX"));
  // Wide enough for the row of buttons, and only as high as the lists shown.
  Window window({0, 0, 34, groups.empty() ? 17 : 24}, "Clock-Out");
  window.Centre();
  Lista employees(window, {1, 1, 32, 6}, "Employee", kListPressed);
  Lista commission(window, {1, 8, 32, 6}, "Standard Comission", kListPressed);
  commission.SetVisible(!groups.empty());
  for (const ParamRow& group : groups) {
    commission.AddItem(group.description, ParseInt(group.code) * kListCodeStep + 15);
  }
  const int buttons_row = groups.empty() ? 10 : 17;
  StandardButtons buttons(window, {1, buttons_row}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  if (employee <= 0 || EmployeeMay(employee, AccessOption::kCloseSessionAnyone)) {
    if (!FillClockedInEmployeesList(employees, true)) return false;
    // The window opens on the employee who asked, when clocked in, not on whoever is listed first.
    if (employee > 0) employees.SelectCode(EmployeeItemCode(employee));
  } else {
    employees.AddItem(gtrlmemp.RowOrEmpty(employee).internal_name, EmployeeItemCode(employee));
  }
  const auto select_remembered = [&] {
    const int remembered = GetSharedInt(CommissionKey(CodeOfItem(employees.SelectedCode())));
    // A group that nobody chose is not paid: the first one listed is no default.
    if (!commission.SelectCode(remembered * kListCodeStep + 15)) commission.SelectNone();
  };
  select_remembered();
  if (!fast) {
    for (;;) {
      select_remembered();
      const CommandCode pressed = window.Run();
      const int chosen = CodeOfItem(employees.SelectedCode());
      if (!groups.empty() && pressed != kNoCommand) {
        SetSharedInt(CommissionKey(chosen), CodeOfItem(commission.SelectedCode()), Broadcast::kYes);
      }
      if (pressed == kHelp) ShowHelp(kClockOutHelp);
      if (pressed == kCancel) return false;
      if (pressed == kOk) {
        if (!AskOkCancel("Are you sure you want to clock-out?")) return false;
        break;
      }
    }
  }
  window.hide();
  const int chosen = CodeOfItem(employees.SelectedCode());
  const int group = groups.empty() ? 0 : CodeOfItem(commission.SelectedCode());
  switch (CloseEmployeeSession(chosen, false, group, mode)) {
    case ClockOutResult::kDone:
      if (!fast) ShowWarningDialog("Employee has clocked-out");
      return true;
    case ClockOutResult::kOpenTables:
      CollectAutoCloseRefusal(ErrorType::kAccess, "Employee has open tables or articles at tables.",
                              mode);
      return false;
    case ClockOutResult::kNotClockedIn:
      CollectAutoCloseRefusal(ErrorType::kInternal, "Employee session is closed.", mode);
      return false;
    case ClockOutResult::kNotStored:  // The failed commit has told the operator.
    case ClockOutResult::kNegativeBeverageCredits:
    case ClockOutResult::kCashierNotAvailable: return false;
  }
  return false;
}
