// The settings window of the Ingenico Unicre terminal: its name and time-out, and who prints the
// receipts.

#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "payterm/ingenico_unicre/unicre.h"
#include "screen/widgets.h"
#include "screen/window.h"

void UnicreSettingsDialog(DriverInfo& info) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kReceipt = 10 };
  constexpr int kWidth = 21;
  constexpr int kTerminalOnly = 1;
  DriverInfo with_defaults = info;
  ApplyDefaultSettings(UnicreSettingsKeys(), with_defaults);

  Window window({34, 6, 23, 41}, "TPA Ingenico Unicre\aTPA");
  TextBox& name = AddDeviceNameField(window, {1, 1, kWidth}, with_defaults);
  TextBox time_out(window, {1, 7, kWidth}, "Timeout (seconds)",
                   {.format = FieldFormat::kInteger, .max_length = 30});
  CheckBox auto_refund(window, {1, 13, kWidth}, "Automatic Refund\aTPA");
  Lista receipt(window, {1, 17, kWidth, 8}, "Print receipt\aTPA", kReceipt);
  CheckBox full_receipt(window, {1, 25, kWidth}, "Full Layout Receipt\aTPA");
  CheckBox show_acknowledge(window, {1, 29, kWidth}, "Show Acknowledge\aTPA");
  Botao cancel(window, {1, 34, 10, 6}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
  Botao ok(window, {12, 34, 10, 6}, "OK", kOk, {Icon::kOk});

  time_out.SetInt(with_defaults.GetInt("TIME_OUT"));
  auto_refund.SetChecked(with_defaults.GetInt("AUTO_REFUND") == 1);
  for (const SettingChoice& choice : kSibsReceiptChoices) {
    receipt.AddItem(TranslateText(choice.text), choice.value);
  }
  receipt.SelectCode(with_defaults.GetInt("PRINT_RECEIPT"));
  full_receipt.SetChecked(with_defaults.GetInt("FULL_RECEIPT") == 1);
  show_acknowledge.SetChecked(with_defaults.GetInt("SHOW_CLOSE_OPEN_ACK") == 1);

  for (;;) {
    full_receipt.SetEnabled(receipt.SelectedCode() != kTerminalOnly);
    switch (window.Run()) {
      case kOk:
        info.SetText(kDeviceNameKey, name.text());
        info.SetInt("TIME_OUT", time_out.GetInt());
        info.SetInt("PRINT_RECEIPT", static_cast<int>(receipt.SelectedCode()));
        info.SetInt("SHOW_CLOSE_OPEN_ACK", show_acknowledge.checked() ? 1 : 0);
        info.SetInt("FULL_RECEIPT", full_receipt.checked() ? 1 : 0);
        info.SetInt("AUTO_REFUND", auto_refund.checked() ? 1 : 0);
        return;
      case kCancel: return;
      default: break;
    }
  }
}
