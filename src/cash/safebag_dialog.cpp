/*
 * Collects what a safebag withdrawal needs from the user: the amounts per pay method, the bag
 * code, the supervisors and, if asked, the cashier. Nothing is booked by WithdrawalDialog; it
 * returns the choice for the caller to store. Cancelling a bag is a separate dialog, reached from
 * the withdrawal window or directly by a supervisor who may not withdraw. Supervision is asked for
 * twice, on entry and at OK, unless the current employee is a supervisor and fills both places.
 */
#include "cash/safebag_dialog.h"

#include <cmath>

#include "cash/cashier_lists_screen.h"
#include "core/format.h"
#include "core/money.h"
#include "network/employees/password_dialog.h"
#include "network/employees/select_employee_dialog.h"
#include "screen/card_read.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/widgets/grid.h"
#include "shop/access_rights.h"
#include "shop/cashier_sessions.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

// A small tolerance, so that a rounding remainder just below zero does not count as a negative
// amount.
constexpr double kNegative = -1e-6;

bool IsSupervisor(int employee) {
  return EmployeeMay(employee, AccessOption::kSuperviseSafebagWithdrawals);
}

}  // namespace

int SelectWithdrawalSupervisor() {
  // The global flag is borrowed: cleared so that it tells whether this selection confirmed the
  // identity, then put back on every path. Without the restore, the supervisor's confirmation
  // would pass for the current employee's.
  const bool confirmed = EmployeeIdentityConfirmed;
  EmployeeIdentityConfirmed = false;
  int supervisor = SelectEmployeeWithAccess(AccessOption::kSuperviseSafebagWithdrawals,
                                            "Select withdrawal supervisor");
  // The password is asked only if the selection itself did not confirm the person.
  if (supervisor > 0 && !EmployeeIdentityConfirmed) {
    const int typed = PasswordDialog(supervisor);
    const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(supervisor);
    // A negative entry ends the choice without a message; a wrong password or an employee without
    // a row shows the error.
    if (typed < 0) {
      supervisor = -1;
    } else if (!row || DecodeEmployeePin(row->passwfo) != typed) {
      ShowErrorDialog(ErrorType::kAccess, "Invalid password");
      supervisor = -1;
    }
  }
  EmployeeIdentityConfirmed = confirmed;
  // An exit request raised in the dialogs above is used up here and counts as no supervisor, so it
  // does not go on to close the calling window too.
  if (ExitRequested()) {
    ClearExitRequest();
    return -1;
  }
  return supervisor;
}

std::optional<WithdrawalChoice> WithdrawalDialog(const PayMethodAmounts& values,
                                                 bool choose_cashier, bool editable,
                                                 bool from_close) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kCode = 3, kCancelWithdrawal = 4 };
  const int employee = CurrentEmployee();
  // A supervisor without the withdrawal right can only cancel bags, so the window is skipped. At a
  // close this shortcut is not taken.
  if (!from_close && !EmployeeMay(employee, AccessOption::kWithdrawal) && IsSupervisor(employee)) {
    CancelWithdrawalDialog();
    return std::nullopt;
  }
  Window window({0, 0, 54, 36}, "Withdrawal");
  window.Centre();
  Grid grid(window, {1, 1, 34, 26}, "", kListPressed);
  Lista cashiers(window, {37, 1, 16, 6}, "Cashier", kListPressed);
  TextBox total(window, {37, 8, 16}, "Total", {.format = FieldFormat::kAmount, .editable = false});
  Botao cancel_withdrawal(window, {37, 15, 16, 6}, "Cancel\\Withdrawal", kCancelWithdrawal,
                          {Icon::kDelete});
  TextBox code(window, {1, 29, 34}, "Safebag code", {.code = kCode, .max_length = 127});
  StandardButtons buttons(window, {37, 22}, kOk, kCancel);
  if (choose_cashier) {
    if (!FillCashierList(cashiers, false, false)) return std::nullopt;
    // With a single cashier there is nothing to choose, so the list stays hidden, though its
    // selection is still read at the end.
    cashiers.SetVisible(cashiers.size() >= 2);
  } else {
    cashiers.SetVisible(false);
  }
  cancel_withdrawal.SetVisible(editable && IsSupervisor(employee));

  std::pair<int, int> supervisors{-1, -1};
  // The second place stays at -1 for other employees, which is what makes OK ask for the
  // confirming supervisor.
  if (IsSupervisor(employee)) {
    supervisors = {employee, employee};
  } else {
    supervisors.first = SelectWithdrawalSupervisor();
    if (supervisors.first < 0) return std::nullopt;
  }

  const std::optional<SafebagMethods> listed = ReadSafebagSettings();
  std::vector<int> methods;
  for (int method = 0; method < kPayMethodCount; ++method) {
    const std::optional<PaymentMethodRow> pay = paymentmethod.FindByKey(method);
    // The grid shows a method only if it is listed in SAFEBAG, exists in the table and has
    // `forpay` set. Its index in `methods` plus one is its grid row, as row 0 is the heading.
    if (listed && (*listed)[method] && pay && pay->forpay) methods.push_back(method);
  }
  grid.Resize(static_cast<int>(methods.size()) + 1, 3);
  grid.SetFixedRows(1);
  grid.SetColumnWidth(0, 4 * 8);
  grid.SetColumnWidth(2, 11 * 8);
  grid.SetCell(0, 1, {.text = "Pay Method"});
  grid.SetCell(0, 2, {.text = "Value", .align = Justify::kRight});
  for (std::size_t i = 0; i < methods.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    grid.SetCell(row, 0, {.text = std::to_string(methods[i])});
    grid.SetCell(row, 1, {.text = paymentmethod.RowOrEmpty(methods[i]).name});
    grid.SetCell(row, 2,
                 {.text = Format("%.2f", values[methods[i]]),
                  .align = Justify::kRight,
                  .editable = editable});
  }
  // Drops a card or barcode read before the window was ready, which would otherwise land in the
  // code field.
  ClearCardRead();

  WithdrawalChoice choice;
  // The methods without a row keep their values: a close counts them, though not into the bag.
  choice.withdrawal.values = values;
  // Each pass reads the grid again before waiting, so the amounts, the total and the state of OK
  // follow the last edit or scan.
  for (;;) {
    bool negative = false;
    double sum = 0;
    for (std::size_t i = 0; i < methods.size(); ++i) {
      const double value = ParseDouble(grid.Cell(static_cast<int>(i) + 1, 2).text);
      choice.withdrawal.values[methods[i]] = value;
      negative = negative || value < kNegative;
      sum += value;
    }
    total.SetNumber(sum);
    const bool usable = ValidateSafebagCode(code.text()) == SafebagCodeCheck::kUsable;
    // A zero sum needs no code, so a close with nothing to put in a bag can go on. With 50 in the
    // grid and a blank code, OK stays disabled.
    buttons.ok.SetEnabled(!(IsNonZeroAmount(sum) && (!usable || negative)));
    CommandCode pressed = window.Run();
    if (CardReadReady()) {
      if (CardReadAccepts({CardKind::kGeneric, CardKind::kBarCode})) {
        code.SetText(CardReadText());
        // A scan is handled as if the code field had been entered, so a refused code gives its
        // warning at once.
        pressed = kCode;
      }
      ClearCardRead();
    }
    if (pressed == kOk && supervisors.second < 0) {
      supervisors.second = SelectWithdrawalSupervisor();
      // Without a confirming supervisor the window stays open with the amounts and the code as
      // typed. Once given, the supervisor is kept and not asked for again.
      if (supervisors.second < 0) continue;
    }
    if (pressed == kCode) {
      const std::string_view warning = SafebagCodeWarning(ValidateSafebagCode(code.text()));
      if (!warning.empty()) ShowWarningDialog(warning);
    }
    if (pressed == kCancelWithdrawal) {
      // The withdrawal ends here whether or not a bag is cancelled; its amounts are not returned.
      window.hide();
      CancelWithdrawalDialog();
      return std::nullopt;
    }
    if (pressed == kCancel) return std::nullopt;
    if (pressed == kOk) break;
  }
  if (choose_cashier) {
    choice.cashier = CodeOfItem(cashiers.SelectedCode());
    // Checked only after OK, since the cashier can be changed in the list until then.
    if (!IsCashierAvailableToEmployee(employee, choice.cashier, true)) return std::nullopt;
  }
  choice.withdrawal.code = code.text();
  choice.withdrawal.supervisors = supervisors;
  return choice;
}

void CancelWithdrawalDialog() {
  enum Command : CommandCode { kDelete = 1, kCancel = 2 };
  const std::vector<std::pair<std::string, double>> bags = CancellableWithdrawals();
  if (bags.empty()) {
    ShowErrorDialog(ErrorType::kDatabase, "There are no withdrawals to cancel today.");
    return;
  }
  Window window({0, 0, 40, 30}, "Cancel withdrawal");
  window.Centre();
  Lista list(window, {1, 1, 38, 21}, "Withdrawals\ttotal", kListPressed);
  list.SetColumns({{0}, {38 * 8, Justify::kRight}});
  // Item codes start at 1, so that 0 or less can mean no selection; the bag is found again at the
  // code less one.
  for (std::size_t i = 0; i < bags.size(); ++i) {
    list.AddItem(bags[i].first + "\t" + FormatMoney(bags[i].second), static_cast<int>(i) + 1);
  }
  Botao remove(window, {1, 23, 12, 6}, "Delete", kDelete, {Icon::kDelete});
  CancelButton cancel(window, {29, 23}, kCancel);
  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kCancel) return;
    // Delete without a selection leaves the window open. Otherwise one bag is handled and the
    // dialog closes, so the list is read afresh for the next one.
    if (pressed == kDelete && list.SelectedCode() > 0) {
      static_cast<void>(CancelWithdrawal(bags[list.SelectedCode() - 1].first));
      return;
    }
  }
}
