/*
 * Asks for a cashier, a payment method and an amount, and turns them into one movement between
 * that cashier and another party. Both dialogs take the same path: fill the lists, loop until OK,
 * hide the window, build the movement, check that the giving cashier holds enough, then store it.
 * Leaving with Cancel, or having no open cashier to offer, stores nothing.
 */
#include "cash/cash_movement_dialog.h"

#include "cash/cashier_lists_screen.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/table_lists.h"
#include "screen/widgets.h"
#include "shop/cashier_movements.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::size_t kMovementDescriptionSize = 18;  // What the cashier table stores of it.

// The least amount that OK accepts, which shuts out zero and negative values.
constexpr double kSmallestValue = 0.000001;
constexpr double kTillTolerance = 0.001;
constexpr int kLoanHelp = 5041;
constexpr int kCouponHelp = 5042;

// The item code is the payment method's own code, so the selection goes into the movement as it
// is, unlike a cashier item, which must go through CodeOfItem.
void FillPayMethods(Lista& list) {
  for (const PaymentMethodRow& pay : paymentmethod) {
    if (pay.forpay && !pay.deleted) list.AddItem(pay.name, pay.code);
  }
}

// CheckTillBalance has already shown its error when it refuses, so nothing more is said here. The
// confirmation appears for kStored alone; any other result ends without a message from this
// function.
void Register(const CashierMovement& movement, TillCheckMessage message) {
  if (!CheckTillBalance(movement, message)) return;
  if (RegisterCashierMovement(movement, false, nullptr, 0, false) == MovementResult::kStored) {
    ShowWarningDialog("Movement has been made.");
  }
}

// A receipt brings the other side's money into the cashier; otherwise the cashier gives it.
CashierMovement TillMovement(bool receipt, int cashier_code, CashierEntity other_type,
                             int other_number, int pay_method, double value,
                             std::string_view description) {
  // MakeMovement is given the receiving side first and the giving side second, so the cashier
  // leads in a receipt and comes last in an outgoing. Swapping the pairs would turn the movement
  // round.
  if (receipt) {
    return MakeMovement(kTillReceipt, CashierEntity::kCashier, cashier_code, other_type,
                        other_number, pay_method, value, description);
  }
  return MakeMovement(kTillOutgoing, other_type, other_number, CashierEntity::kCashier,
                      cashier_code, pay_method, value, description);
}

}  // namespace

bool CheckTillBalance(const CashierMovement& movement, TillCheckMessage message) {
  const double held = SourceCashierBalance(movement);
  if (held + kTillTolerance >= movement.cashier_value) return true;
  const std::string surpassed = TranslateText("Surpassed value in till");
  if (message == TillCheckMessage::kShowsBalance) {
    ShowErrorDialog(ErrorType::kDatabase,
                    TranslateText("Surpassed value in till: %s", FormatMoney(held)));
  } else if (IsConfigOn("CXCONT")) {
    // kHidesBalance hides the amount only while CXCONT is on; with it off the held balance is
    // shown after all. kShowsBalance does not look at CXCONT.
    ShowErrorDialog(ErrorType::kDatabase, surpassed);
  } else {
    ShowErrorDialog(ErrorType::kDatabase, surpassed + ": " + FormatMoney(held));
  }
  return false;
}

void CashMovementDialog(int help_topic, std::string_view title, std::string_view value_caption,
                        bool receipt, CashierEntity other_type, int other_number) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kValue = 4 };
  Window window({0, 0, 40, 31}, title);
  window.Centre();
  Lista cashiers(window, {1, 1, 27, 6}, "Cashier", kListPressed);
  TextBox value(window, {1, 8, 27}, value_caption,
                {.format = FieldFormat::kAmount, .code = kValue, .max_length = 12});
  value.SetNumber(0);
  Lista methods(window, {1, 15, 27, 6}, "Payment Method", kListPressed);
  TextBox observations(window, {1, 22, 27}, "Observations", {.max_length = 27});
  StandardButtons buttons(window, {29, 1}, kOk, kCancel, kHelp);
  // The amount starts at 0, so OK starts disabled; each kValue command from the box then decides
  // it again.
  buttons.ok.Disable();
  // Offers open cashiers and respects the terminal's fixed one. The error for an empty list has
  // already been shown, so the dialog just ends.
  if (!FillCashierList(cashiers, false, false)) return;
  FillPayMethods(methods);
  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kHelp) ShowHelp(help_topic);
    if (pressed == kValue) buttons.ok.SetEnabled(value.GetNumber() >= kSmallestValue);
    if (pressed == kCancel) return;
    if (pressed == kOk) break;
  }
  window.hide();
  // Without observations the movement is named by what it is, so that the till's reports and
  // listings show what each line was.
  const std::string description =
      StrIsBlank(observations.text()) ? TranslateText(title) : observations.text();
  // The list holds encoded items: cashier 3 is stored as 3 x 16 + 15 = 63, and 63 / 16 gives 3
  // back. The observations box takes up to 27 characters, but the movement keeps no more than the
  // first 18 bytes.
  const CashierMovement movement =
      TillMovement(receipt, CodeOfItem(cashiers.SelectedCode()), other_type, other_number,
                   static_cast<int>(methods.SelectedCode()), value.GetNumber(),
                   description.substr(0, kMovementDescriptionSize));
  Register(movement, TillCheckMessage::kHidesBalance);
}

void LoanDialog(bool loan) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kValue = 4 };
  Window window({0, 0, 50, 37}, loan ? "Loan to cashier" : "Coupon");
  window.Centre();
  Lista cashiers(window, {1, 1, 37, 6}, "Cashier", kListPressed);
  Lista employees(window, {1, 8, 37, 14}, "Employee", kListPressed);
  TextBox value(window, {1, 23, 37}, loan ? "Loan" : "Value",
                {.format = FieldFormat::kAmount, .code = kValue, .max_length = 12});
  value.SetNumber(0);
  Lista methods(window, {1, 30, 37, 6}, "Method", kListPressed);
  StandardButtons buttons(window, {39, 1}, kOk, kCancel, kHelp);
  if (!FillCashierList(cashiers, false, false)) return;
  FillListaCodeName(employees, gtrlmemp, "name", false);
  FillPayMethods(methods);
  for (;;) {
    // Set before every wait, so the button follows the amount whatever command ended the last one.
    buttons.ok.SetEnabled(value.GetNumber() >= kSmallestValue);
    const CommandCode pressed = window.Run();
    // A card read picks its owner in the employee list. The read is cleared even when nobody was
    // identified, so the next turn does not handle the same card again.
    if (CardReadReady()) {
      const int identified = IdentifyEmployee();
      if (identified > 0) employees.SelectCode(identified);
      ClearCardRead();
    }
    if (pressed == kHelp) ShowHelp(loan ? kLoanHelp : kCouponHelp);
    if (pressed == kCancel) return;
    // The amount is tested again because the button's state was set before the window ran.
    if (pressed == kOk && value.GetNumber() >= kSmallestValue) break;
  }
  window.hide();
  const int employee = employees.SelectedCode();
  // The selected code must exist in the employee table before it becomes the other side of a
  // movement; otherwise the dialog ends with nothing stored.
  if (!gtrlmemp.ExistsByKey(employee)) {
    ShowErrorDialog(ErrorType::kInternal, "Unknown Employee.");
    return;
  }
  const CashierMovement movement =
      TillMovement(loan, CodeOfItem(cashiers.SelectedCode()), CashierEntity::kEmployeeAccount,
                   employee, static_cast<int>(methods.SelectedCode()), value.GetNumber(),
                   TranslateText(loan ? "Credit Coupon\aLEN 18" : "Debit Coupon\aLEN 18"));
  Register(movement, TillCheckMessage::kShowsBalance);
}
