// The settings window of the Ingenico terminal: its name and time-out, who prints the receipts,
// and under which payment method and cashier a closed period's contract totals are recorded.

#include "core/format.h"
#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "payterm/ingenico_sibs/ingenico.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "shop/financial_close_methods.h"
#include "tabledb/dictionary/cash.h"

// The defaults are filled into a copy, and info itself is written only in the OK branch. Cancel or
// Escape therefore leaves the caller's settings exactly as they came in, without even the defaults
// added.
void IngenicoSettingsDialog(DriverInfo& info) {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kReceipt = 10,
    kMethod = 11,
    kCashier = 12,
    kByContract = 15
  };
  constexpr int kWidth = 25;
  constexpr int kTerminalOnly = 1;
  DriverInfo with_defaults = info;
  ApplyDefaultSettings(IngenicoSettingsKeys(), with_defaults);

  Window window({33, 1, 27, 55}, "TPA Ingenico\aTPA");
  TextBox& name = AddDeviceNameField(window, {1, 1, kWidth}, with_defaults);
  TextBox time_out(window, {1, 7, kWidth}, "Timeout (seconds)",
                   {.format = FieldFormat::kInteger, .max_length = 5});
  CheckBox auto_refund(window, {1, 13, kWidth}, "Automatic Refund\aTPA");
  Lista receipt(window, {1, 17, kWidth, 8}, "Print receipt\aTPA", kReceipt);
  CheckBox full_receipt(window, {1, 25, kWidth}, "Full Layout Receipt\aTPA");
  CheckBox show_acknowledge(window, {1, 29, kWidth}, "Show Acknowledge\aTPA");
  CheckBox by_contract(window, {1, 33, kWidth}, "Distinguish by SIBS Contracts\aTPA", kByContract);
  Lista method(window, {1, 36, kWidth, 6}, "Financial payment method\aTPA", kMethod);
  Lista cashier(window, {1, 42, kWidth, 6}, "Cashier", kCashier);
  Botao cancel(window, {1, 48, 12, 6}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
  Botao ok(window, {14, 48, 12, 6}, "OK", kOk, {Icon::kOk});

  time_out.SetInt(with_defaults.GetInt("TIME_OUT"));
  auto_refund.SetChecked(with_defaults.GetInt("AUTO_REFUND") == 1);
  for (const SettingChoice& choice : kSibsReceiptChoices) {
    receipt.AddItem(TranslateText(choice.text), choice.value);
  }
  receipt.SelectCode(with_defaults.GetInt("PRINT_RECEIPT"));
  full_receipt.SetChecked(with_defaults.GetInt("FULL_RECEIPT") == 1);
  show_acknowledge.SetChecked(with_defaults.GetInt("SHOW_CLOSE_OPEN_ACK") == 1);
  // One stored value of PAYMENT_METHOD can mean two things at once: contracts are distinguished
  // and no method is chosen. It is split here into the check box and the "(none)" entry, and OK
  // then stores the two answers under their own keys.
  int stored_method = with_defaults.GetInt("PAYMENT_METHOD");
  bool contracts = with_defaults.GetInt("DISTINGUISH_BY_SIBS_CONTRACT") == 1;
  if (stored_method == IngenicoSettings::kContractsWithoutMethod) {
    stored_method = IngenicoSettings::kNoPaymentMethod;
    contracts = true;
  }
  by_contract.SetChecked(contracts);
  method.AddItem(TranslateText("(none)\aTPA"), IngenicoSettings::kNoPaymentMethod);
  for (const PaymentMethodRow& row : GetFinancialClosePayMethods()) {
    method.AddItem(Format("%d\t%s", row.code, row.name), row.code);
  }
  // A stored method that is no longer among the financial close methods cannot be selected. The
  // list then falls back to its first entry, which is "(none)" because that one was added before
  // the loop.
  if (!method.SelectCode(stored_method)) method.SelectIndex(0);
  for (const CashierDefinition& row : gtrlcaix) {
    cashier.AddItem(Format("%d\t%s", row.codigo, row.dscr), row.codigo);
  }
  cashier.SelectCode(with_defaults.GetInt("CASHIER"));

  // Run() returns for each command, and the receipt list, the method list and the contracts box
  // have commands of their own. A change in one of them lands in the default case and goes round
  // again, so the caption and the enabled fields are worked out afresh before the window waits
  // once more.
  for (;;) {
    // What one choice means for the others.
    method.SetCaption(by_contract.checked() ? "Alternative payment method\aTPA"
                                            : "Financial payment method\aTPA");
    cashier.SetEnabled(method.SelectedCode() != IngenicoSettings::kNoPaymentMethod);
    full_receipt.SetEnabled(receipt.SelectedCode() != kTerminalOnly);
    switch (window.Run()) {
      // Disabled fields are stored as well: the full layout box and the cashier keep their value
      // while another choice makes them irrelevant, and show it again when that choice is undone.
      case kOk:
        info.SetText(kDeviceNameKey, name.text());
        info.SetInt("TIME_OUT", time_out.GetInt());
        info.SetInt("AUTO_REFUND", auto_refund.checked() ? 1 : 0);
        info.SetInt("PRINT_RECEIPT", static_cast<int>(receipt.SelectedCode()));
        info.SetInt("FULL_RECEIPT", full_receipt.checked() ? 1 : 0);
        info.SetInt("SHOW_CLOSE_OPEN_ACK", show_acknowledge.checked() ? 1 : 0);
        info.SetInt("DISTINGUISH_BY_SIBS_CONTRACT", by_contract.checked() ? 1 : 0);
        info.SetInt("PAYMENT_METHOD", static_cast<int>(method.SelectedCode()));
        // With an empty cashier list there is no selected code to take, so the earlier cashier, or
        // its default, is kept.
        info.SetInt("CASHIER", cashier.empty() ? with_defaults.GetInt("CASHIER")
                                               : static_cast<int>(cashier.SelectedCode()));
        return;
      case kCancel: return;
      default: break;
    }
  }
}
