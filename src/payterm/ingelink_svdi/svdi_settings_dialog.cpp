// The payment server's settings window "Ingenlink".

#include "core/format.h"
#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "payterm/ingelink_svdi/svdi.h"
#include "screen/keys.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "shop/financial_close_methods.h"
#include "tabledb/dictionary/cash.h"

// Edits the driver's settings in a window and writes them back on Ok alone. The fields are filled
// from a copy of info completed with the defaults, then the loop runs until Ok or Cancel.
void Device0b080001::SettingsDialog(DriverInfo& info) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kMethod = 11, kCashier = 12 };
  // The defaults go into a copy, so a cancel leaves info exactly as it came.
  DriverInfo with_defaults = info;
  ApplyDefaultSettings(SvdiSettings(), with_defaults);

  Window window({9, 10, 46, 35}, "Ingenlink");
  TextBox& name = AddDeviceNameField(window, {1, 2, 21}, with_defaults);
  TextBox time_out(window, {24, 2, 21}, "Timeout (seconds)",
                   {.format = FieldFormat::kInteger, .max_length = 5});
  TextBox private_label(window, {1, 9, 21}, "Private Label Code",
                        {.format = FieldFormat::kInteger, .max_length = 6});
  TextBox copies(window, {24, 16, 21}, "Number of copies",
                 {.format = FieldFormat::kInteger, .max_length = 2});
  // The list has a command code of its own so that a new choice can bring the loop round and
  // update the cashier list.
  Lista method(window, {24, 9, 21, 6}, "Financial payment method", kMethod);
  Lista cashier(window, {1, 16, 21, 6}, "Cashier", kCashier);
  CheckBox auto_close(window, {1, 23, 44}, "Close TPA period on fiscal close");
  Botao ok(window, {35, 28, 10, 6}, "OK", kOk, {Icon::kOk});
  Botao cancel(window, {24, 28, 10, 6}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);

  time_out.SetInt(with_defaults.GetInt("TIME_OUT"));
  private_label.SetInt(with_defaults.GetInt("PRIVATE_LABEL"));
  copies.SetInt(with_defaults.GetInt("NUMBER_OF_COPIES"));
  // Has to be the first row, because SelectIndex(0) below falls back on it when the saved code is
  // no longer among the methods. The cashier list relies on the same order.
  method.AddItem(TranslateText("(none)\aTPA"), svdi::kNone);
  for (const PaymentMethodRow& row : GetFinancialClosePayMethods()) {
    method.AddItem(Format("%d\t%s", row.code, row.name), row.code);
  }
  if (!method.SelectCode(with_defaults.GetInt("PAYMENT_METHOD"))) method.SelectIndex(0);
  cashier.AddItem(TranslateText("(none)\aTPA"), svdi::kNone);
  for (const CashierDefinition& row : gtrlcaix) {
    cashier.AddItem(Format("%d\t%s", row.codigo, row.dscr), row.codigo);
  }
  if (!cashier.SelectCode(with_defaults.GetInt("CASHIER"))) cashier.SelectIndex(0);
  // Only 1 checks the box, and Ok writes back 1 or 0.
  auto_close.SetChecked(with_defaults.GetInt("AUTO_CLOSE") == 1);

  for (;;) {
    // The cashier names only the rows of a payment method.
    cashier.SetEnabled(method.SelectedCode() != svdi::kNone);
    switch (window.Run()) {
      case kOk:
        info.SetText(kDeviceNameKey, name.text());
        info.SetInt("TIME_OUT", time_out.GetInt());
        info.SetInt("PAYMENT_METHOD", static_cast<int>(method.SelectedCode()));
        // Saved even while the list is disabled, so the cashier is still there when a payment
        // method is chosen again.
        info.SetInt("CASHIER", static_cast<int>(cashier.SelectedCode()));
        info.SetInt("PRIVATE_LABEL", private_label.GetInt());
        info.SetInt("NUMBER_OF_COPIES", copies.GetInt());
        info.SetInt("AUTO_CLOSE", auto_close.checked() ? 1 : 0);
        return;
      case kCancel: return;
      default: break;
    }
  }
}
