/*
 * Lets an employee choose cashier, client, amount and method, and books the payment. Each pass of
 * the loop reads the client again, shows his balance, decides whether OK is enabled, waits in Run
 * and then handles the command. The handlers only change the widgets; the next pass works out what
 * follows from that. The booking itself is left to PrintAccountPaymentReceipt.
 */
#include "cash/account_payment_dialog.h"

#include <cmath>

#include "cash/account_payment.h"
#include "cash/cashier_lists_screen.h"
#include "core/error_queue.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/help.h"
#include "screen/table_lists.h"
#include "screen/widgets.h"
#include "service/client_picker.h"
#include "shop/cashier_sessions.h"
#include "shop/employee_identification.h"

namespace {

constexpr int kAccountPaymentHelp = 5043;
constexpr double kSmallestValue = 0.000001;
constexpr int kPaymentOperation = 19;

}  // namespace

void AccountPaymentDialog() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kHelp = 3,
    kPick = 4,
    kSettle = 5,
    kValue = 6
  };
  Window window({0, 0, 55, 37}, "Account Payment");
  window.Centre();
  Lista cashiers(window, {1, 1, 41, 6}, "Cashier", kListPressed);
  Lista clients(window, {1, 8, 41, 14}, "Client", kListPressed);
  Botao pick(window, {43, 8, 11, 6}, "", kPick, {Icon::kSearch});
  TextBox balance(window, {1, 23, 30}, "Actual Balance",
                  {.format = FieldFormat::kAmount, .editable = false, .max_length = 16});
  Botao settle(window, {32, 23, 10, 6}, "", kSettle, {Icon::kDown});
  TextBox value(window, {1, 30, 20}, "Value",
                {.format = FieldFormat::kAmount, .code = kValue, .max_length = 12});
  value.SetNumber(0);
  Lista methods(window, {22, 30, 20, 6}, "Method", kListPressed);
  StandardButtons buttons(window, {43, 15}, kOk, kCancel, kHelp);
  // Returns before the window is run if the cashier list cannot be filled.
  if (!FillCashierList(cashiers, false, false)) return;
  RunQueryToLista(clients, "Select(Sort(Filter(client,deleted,=,0),name,asc),code,name)");
  // Code 0 stands for no client; the loop tests for it to show an empty balance and keep OK
  // disabled.
  clients.AddItem(TranslateText("(none)\aclient"), 0);
  clients.SelectCode(0);
  for (const PaymentMethodRow& pay : paymentmethod) {
    if (pay.forpay && !pay.deleted) methods.AddItem(pay.name, pay.code);
  }

  for (;;) {
    // Read from the table on each pass, so the balance follows both a new selection and a payment
    // just stored.
    const std::optional<ClientRow> client = gtrlmcli.FindByKey(clients.SelectedCode());
    const AccountBalance shown =
        client && clients.SelectedCode() != 0 ? ClientAccountBalance(*client) : AccountBalance{};
    balance.SetCaption(shown.group ? "Associate balance" : "Actual Balance");
    balance.SetNumber(shown.shown);
    // Taken before Run, so the OK case books the very amount for which the button was enabled.
    const double amount = value.GetNumber();
    // A group in debt is only paid in full.
    const bool group_debt = std::fabs(shown.associates_debt) >= kSmallestValue;
    // With a group at -60 only a value of 60 enables OK. A client without associates in debt may
    // pay any positive amount, even more than he owes.
    buttons.ok.SetEnabled(amount >= kSmallestValue && client && clients.SelectedCode() != 0 &&
                          (!group_debt || std::fabs(shown.shown + amount) < kSmallestValue));
    const CommandCode pressed = window.Run();
    // Checked whatever command came back. The read is cleared even when no client has that card,
    // or it would be tried again on the next pass.
    if (CardReadReady()) {
      if (const std::optional<ClientRow> carded =
              gtrlmcli.FindByFields(&ClientRow::card_number, CardReadNumber())) {
        clients.SelectCode(carded->code);
      }
      ClearCardRead();
    }
    switch (pressed) {
      case kHelp: ShowHelp(kAccountPaymentHelp); break;
      case kCancel: return;
      case kPick:
        if (const std::optional<int> picked = ClientPickerDialog(clients.SelectedCode())) {
          clients.SelectCode(*picked);
        }
        break;
      // Proposes exactly what is owed: a balance of -60 gives 60, and a credit gives 0.
      case kSettle: value.SetNumber(shown.shown > 0 ? 0 : -shown.shown); break;
      case kOk: {
        // Guards against an OK command that arrives while the button is disabled, and against a
        // client that was not found.
        if (!client || !buttons.ok.enabled()) break;
        const int cashier_code = CodeOfItem(cashiers.SelectedCode());
        if (!IsCashierAvailableToEmployee(CurrentEmployee(), cashier_code, true)) break;
        // Debits the cashier and credits the client account. For a group in debt the receipt code
        // replaces the credited client and the value for each member, and this amount serves only
        // for the printed totals.
        const CashierMovement movement{.doc_type = kPaymentOperation,
                                       .debt_entity_type = CashierEntity::kCashier,
                                       .debt_entity_number = cashier_code,
                                       .credit_entity_type = CashierEntity::kClientAccount,
                                       .credit_entity_number = client->code,
                                       .pay_method = static_cast<int>(methods.SelectedCode()),
                                       .cashier_value = amount};
        // Only a payment that was wholly stored and printed is reported done.
        if (PrintAccountPaymentReceipt(*client, movement, group_debt)) {
          // A zero value disables OK on the next pass, so a second press cannot book the payment
          // again. After a failure the amount stays for another try.
          value.SetNumber(0);
          QueueWarningDialog("Operation complete.");
        }
        break;
      }
      default: break;
    }
  }
}
