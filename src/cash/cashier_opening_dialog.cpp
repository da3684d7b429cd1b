/*
 * Asks for the cashier, the amounts and the shift, then hands the booking to OpenCashier or
 * CloseCashierMoney. Both closing windows go through CloseCashierValues, which gets the count and
 * the withdrawal before any money is moved, and they run the reports only when it succeeds. They
 * read the cashier's definition before the close and give that copy to the reports, because a
 * transfer changes the stored shift. The amount to transport is kept in shared values, from which
 * the windows propose it the next time.
 */
#include "cash/cashier_opening_dialog.h"

#include <cmath>

#include "cash/cashier_lists_screen.h"
#include "cash/cashier_opening.h"
#include "cash/safebag_dialog.h"
#include "core/format.h"
#include "core/money.h"
#include "screen/face_value_dialog.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "screen/widgets/grid.h"
#include "shop/access_rights.h"
#include "shop/cashier_sessions.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

constexpr int kOpeningHelp = 5036;
constexpr int kClosingHelp = 5047;
constexpr int kShiftTransferHelp = 5045;
constexpr double kZero = 0.000001;

// Cashier 3 gets the key "FCaixa_3".
std::string CashierTransportKey(int cashier_code) { return Format("FCaixa_%d", cashier_code); }

// Stored under the cashier's own key and under the common one, which serves cashiers without an
// amount of their own and is what ShiftTransferDialog proposes.
void RememberTransport(int cashier_code, double amount) {
  SetSharedDouble(CashierTransportKey(cashier_code), amount, Broadcast::kYes);
  SetSharedDouble("FCaixa", amount, Broadcast::kYes);
}

// An own value of zero counts as none: a cashier with 0 under its key is offered the common
// amount, say 150 left by another cashier.
double RememberedTransport(int cashier_code) {
  const double own = GetSharedDouble(CashierTransportKey(cashier_code));
  return std::fabs(own) >= kZero ? own : GetSharedDouble("FCaixa");
}

// Rows whose employee number is 0 do not hold the cashier back.
bool HasClockedInEmployees(int cashier_code) {
  for (const ClockInRow& row : gtrlses) {
    if (row.caixa == cashier_code && row.numero != 0) return true;
  }
  return false;
}

// Whether the cashier may not be closed now, having said why.
bool CashierCloseRefused(const std::optional<CashierDefinition>& definition, CloseMode mode) {
  // A cashier that does not exist is refused with the same message as one that is closed.
  if (!definition || definition->aberta == 0) {
    CollectAutoCloseRefusal(ErrorType::kInternal, "Closed cashier.", mode);
    return true;
  }
  if (HasClockedInEmployees(definition->codigo)) {
    CollectAutoCloseRefusal(ErrorType::kDatabase,
                            "There are employees clocked-in for this cashier.", mode);
    return true;
  }
  return false;
}

}  // namespace

void CashierOpeningDialog(int employee) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kBalance = 4, kList = 5 };
  Window window({0, 0, 43, 24}, "Cashier Openning");
  window.Centre();
  Lista cashiers(window, {1, 1, 41, 6}, "Cashier", kList);
  TextBox balance(window, {1, 8, 26}, "Balance",
                  {.format = FieldFormat::kAmount,
                   .editable = EmployeeMay(employee, AccessOption::kHandlingFunds),
                   .code = kBalance,
                   .max_length = 12});
  TextBox shift(window, {29, 8, 13}, "Shift", {.format = FieldFormat::kInteger, .max_length = 1});
  StandardButtons buttons(window, {9, 16}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  if (!FillCashierList(cashiers, true, false)) return;
  bool balance_typed = false;
  for (;;) {
    const int cashier_code = CodeOfItem(cashiers.SelectedCode());
    // Until an amount is typed, the balance follows the selected cashier. Once kBalance has come
    // in, the typed amount stays, even when another cashier is picked.
    if (!balance_typed) balance.SetNumber(GetCashierOpeningValues(employee, cashier_code, nullptr));
    shift.SetInt(GetCashierShift(cashier_code));
    switch (window.Run()) {
      case kBalance: balance_typed = true; break;
      case kHelp: ShowHelp(kOpeningHelp); break;
      case kCancel: return;
      case kOk:
        window.hide();
        // An untouched balance is passed as nothing, so that OpenCashier reads the opening values
        // itself, method by method. The box shows only their total: 50 in cash and 30 in another
        // method appear as 80, and passing 80 would book it all as cash.
        static_cast<void>(
            OpenCashier(CurrentEmployee(), cashier_code, shift.GetInt(),
                        balance_typed ? std::optional(balance.GetNumber()) : std::nullopt));
        return;
      default: break;
    }
  }
}

std::optional<PayMethodAmounts> EnterCountedValues(int employee, int cashier_code,
                                                   std::string_view title) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kFaceValues = 5 };
  // Opened before the window appears, so that the money can be counted while the values are
  // entered.
  OpenDrawerWithAudit(cashier_code, -1, employee, true);
  Window window({0, 0, 43, 40}, title);
  window.Centre();
  const EmployeeRow who = gtrlmemp.RowOrEmpty(employee);
  const std::string level =
      gtrltprm.RowOrEmpty(std::string("NACS"), std::to_string(who.category)).description;
  TextBox name(window, {1, 1, 41}, level, {.editable = false, .text = who.internal_name});
  Grid grid(window, {1, 8, 41, 23}, "", kListPressed);
  Botao face_values(window, {1, 33, 10, 6}, "...", kFaceValues);
  StandardButtons buttons(window, {21, 33}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);
  std::vector<int> methods;
  for (const PaymentMethodRow& pay : paymentmethod) {
    // The range check matters because the code is later used directly as an index into `counted`.
    if (pay.code >= 0 && pay.code < kPayMethodCount && pay.forpay) methods.push_back(pay.code);
  }
  // Row 0 is the heading, so the method at index i stands in row i + 1 here and in the loops
  // below.
  grid.Resize(static_cast<int>(methods.size()) + 1, 3);
  grid.SetFixedRows(1);
  grid.SetColumnWidth(0, 2 * 8 + 8);
  grid.SetColumnWidth(2, 11 * 8);
  grid.SetCell(0, 1, {.text = "Pay Method"});
  grid.SetCell(0, 2, {.text = "Value", .align = Justify::kRight});
  // Stays -1 when cash is not among the methods. The face value button is then hidden, which keeps
  // kFaceValues from writing to a row that does not exist.
  int cash_row = -1;
  for (std::size_t i = 0; i < methods.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (methods[i] == kCashPayMethod) cash_row = row;
    grid.SetCell(row, 0, {.text = std::to_string(methods[i])});
    grid.SetCell(row, 1, {.text = paymentmethod.RowOrEmpty(methods[i]).name});
    grid.SetCell(row, 2, {.text = "0.00", .align = Justify::kRight, .editable = true});
  }
  face_values.SetVisible(FaceValuesConfigured() && cash_row > 0);

  PayMethodAmounts counted{};
  for (;;) {
    // Rebuilt from the cells on each pass, so an amount set through the face values is included.
    // Methods that are not listed stay at zero.
    counted.fill(0);
    double sum = 0;
    for (std::size_t i = 0; i < methods.size(); ++i) {
      const double value = ParseDouble(grid.Cell(static_cast<int>(i) + 1, 2).text);
      counted[methods[i]] = value;
      sum += value;
    }
    // OK is off while the values add up to zero, so a count with nothing entered can only be
    // cancelled.
    buttons.ok.SetEnabled(IsNonZeroAmount(sum));
    switch (window.Run()) {
      case kCancel: return std::nullopt;
      case kOk:
        // A refusal goes round the loop again with the entered values still in the grid.
        if (AskOkCancel("Are you sure about entered values?")) return counted;
        break;
      case kFaceValues:
        if (const std::optional<double> amount =
                FaceValueDialog(counted[kCashPayMethod], true, title)) {
          // Changes a copy of the cell and puts it back, so that its alignment and editable state
          // are kept.
          GridCell cell = grid.Cell(cash_row, 2);
          cell.text = Format("%.2lf", *amount);
          grid.SetCell(cash_row, 2, cell);
        }
        break;
      default: break;
    }
  }
}

bool CloseCashierValues(int cashier_code, double transport, std::optional<int> new_shift,
                        int employee, CloseMode mode) {
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  if (!definition || definition->aberta == 0) {
    CollectAutoCloseRefusal(ErrorType::kInternal, "Closed cashier.", mode);
    return false;
  }
  if (!IsCashierAvailableToEmployee(employee, cashier_code, true)) return false;
  PayMethodAmounts balance{};
  const double total = EntityBalance(CashierEntity::kCashier, cashier_code, &balance);
  const bool has_money = std::fabs(total) >= kZero;
  CashierCloseCount count;
  // A withdrawal is proposed from the booked balance, or from the counted values once a count has
  // been made.
  PayMethodAmounts withdrawal_base = balance;
  // An automatic close cannot ask anyone, so with money in the cashier it queues a warning and
  // stops before anything is booked. An empty cashier needs neither count nor withdrawal and
  // passes in each mode.
  if (mode < CloseMode::kForced && IsConfigOn("CXCONT") && has_money) {
    if (mode == CloseMode::kAutomatic) {
      QueueWarningDialog(
          "The day cannot be auto closed because its need to do manually the safebag");
      return false;
    }
    count.counted = EnterCountedValues(employee, cashier_code, definition->dscr);
    if (!count.counted) return false;
    withdrawal_base = *count.counted;
  }
  // Declared outside the block because `count.withdrawal` points into it and must stay valid until
  // CloseCashierMoney returns.
  std::optional<WithdrawalChoice> withdrawal;
  if (mode < CloseMode::kForced && ReadSafebagSettings() && has_money) {
    if (mode == CloseMode::kAutomatic) {
      QueueWarningDialog(
          "The day cannot be auto closed becuase its need to do manually an withdrawal");
      return false;
    }
    withdrawal = WithdrawalDialog(withdrawal_base, false, false, true);
    if (!withdrawal) return false;
    // A withdrawal without a code leaves the pointer null, and CloseCashierMoney then books the
    // count, if there is one.
    if (!withdrawal->withdrawal.code.empty()) count.withdrawal = &withdrawal->withdrawal;
  }
  return CloseCashierMoney(cashier_code, transport, new_shift, employee, count);
}

bool CashierCloseDialog(int employee, bool fast, CloseMode mode) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kList = 4 };
  Window window({0, 0, 44, 22}, "Closing of Cashier");
  window.Centre();
  Lista cashiers(window, {1, 1, 42, 6}, "Cashier", kList);
  TextBox transport(
      window, {1, 8, 42}, "To transport",
      {.format = FieldFormat::kAmount, .max_length = 12, .face_values = FaceValuesConfigured()});
  StandardButtons buttons(window, {10, 15}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  if (!FillCashierList(cashiers, false, fast)) return false;
  // Starting as if the list had been pressed makes the first pass fill in the transport field,
  // which `fast` relies on since it leaves before the window runs.
  CommandCode pressed = kList;
  for (;;) {
    if (pressed == kList) {
      const int cashier_code = CodeOfItem(cashiers.SelectedCode());
      const int opener = GetCashierOpeningEmployee(cashier_code);
      // An employee with a fixed fund opens with that fund and not with what was kept, so nothing
      // is carried over: the field is disabled and shows 0.
      const bool fixed_fund =
          opener > 0 && std::fabs(gtrlmemp.RowOrEmpty(opener).cashierfund) >= kZero;
      transport.SetEnabled(!fixed_fund);
      transport.SetNumber(fixed_fund ? 0 : RememberedTransport(cashier_code));
    }
    if (fast) break;
    pressed = window.Run();
    if (pressed == kHelp) ShowHelp(kClosingHelp);
    if (pressed == kCancel) return false;
    if (pressed == kOk) {
      // What refuses the close is said before the question, not after it was answered.
      if (CashierCloseRefused(gtrlcaix.FindByKey(CodeOfItem(cashiers.SelectedCode())), mode)) {
        return false;
      }
      if (!AskOkCancel("Are you sure you want to close till?")) return false;
      break;
    }
  }
  window.hide();
  const int cashier_code = CodeOfItem(cashiers.SelectedCode());
  const double amount = transport.GetNumber();
  // Remembered before the close is tried, so the amount is proposed again even if the close is
  // refused below.
  RememberTransport(cashier_code, amount);
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  // Again: the question waited, and another terminal may have changed the cashier meanwhile.
  if (CashierCloseRefused(definition, mode)) return false;
  if (!CloseCashierValues(cashier_code, amount, std::nullopt, employee, mode)) return false;
  RunCashierCloseReports(*definition);
  return true;
}

void ShiftTransferDialog(int employee) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kList = 4 };
  Window window({0, 0, 44, 22}, "Transfer of Shift");
  window.Centre();
  Lista cashiers(window, {1, 1, 42, 6}, "Cashier", kList);
  TextBox transport(window, {1, 8, 28}, "To transport",
                    {.format = FieldFormat::kAmount, .max_length = 12});
  TextBox shift(window, {30, 8, 13}, "For the shift",
                {.format = FieldFormat::kInteger, .max_length = 1});
  StandardButtons buttons(window, {10, 15}, kOk, kCancel, kHelp, ButtonLayout::kRow);
  if (!FillCashierList(cashiers, false, false)) return;
  // Proposes the common amount, and unlike the closing window does not change it when another
  // cashier is selected.
  transport.SetNumber(GetSharedDouble("FCaixa"));
  CommandCode pressed = kList;
  for (;;) {
    // Reset only when the selection changes, so a typed shift survives a look at the help. A shift
    // below this one is refused later by CloseCashierMoney, while the same shift is accepted.
    if (pressed == kList) shift.SetInt(GetCashierShift(CodeOfItem(cashiers.SelectedCode())));
    pressed = window.Run();
    if (pressed == kHelp) ShowHelp(kShiftTransferHelp);
    if (pressed == kCancel) return;
    if (pressed == kOk) break;
  }
  window.hide();
  const int cashier_code = CodeOfItem(cashiers.SelectedCode());
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  // Only a missing row stops here; an existing but closed cashier is refused by
  // CloseCashierValues.
  if (!definition) {
    ShowErrorDialog(ErrorType::kInternal, "Closed cashier.");
    return;
  }
  SetSharedDouble("FCaixa", transport.GetNumber(), Broadcast::kYes);
  if (CloseCashierValues(cashier_code, transport.GetNumber(), shift.GetInt(), employee,
                         CloseMode::kManual)) {
    // Moving from shift 1 to 2 prints the reports of shift 1, which this earlier copy still holds.
    RunCashierCloseReports(*definition);
  }
}
