// The settings window of the Ingenico (HSBC) terminal: its name, time-out and model.

#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "payterm/ingenico_hsbc/ingenico_hsbc.h"
#include "screen/keys.h"
#include "screen/widgets.h"
#include "screen/window.h"

void IngenicoHsbcSettingsDialog(DriverInfo& info) {
  enum Command : CommandCode { kOk = 1, kCancel = 2, kModel = 10 };
  // Defaults go into a copy, so that info stays as it was unless OK is pressed; Cancel and Escape
  // just return.
  DriverInfo with_defaults = info;
  ApplyDefaultSettings(IngenicoHsbcSettings(), with_defaults);
  if (with_defaults.GetText(kDeviceNameKey).empty()) {
    with_defaults.SetText(kDeviceNameKey, TranslateText("INGENICO (HSBC)\aTPA"));
  }

  Window window({20, 12, 24, 29}, "INGENICO (HSBC)\aTPA");
  TextBox& name = AddDeviceNameField(window, {1, 1, 22}, with_defaults);
  TextBox time_out(window, {1, 8, 22}, "Timeout (seconds)",
                   {.format = FieldFormat::kInteger, .max_length = 30});
  Lista model(window, {1, 15, 22, 6}, "Model\aTPA", kModel);
  Botao ok(window, {13, 22, 10, 6}, "OK", kOk, {Icon::kOk});
  Botao cancel(window, {1, 22, 10, 6}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);

  time_out.SetInt(with_defaults.GetInt("TIME_OUT"));
  model.AddItem(TranslateText("ICT-220\aTPA"), static_cast<int>(Device0b070001::Model::kIct220));
  model.AddItem(TranslateText("IPP-350\aTPA"), static_cast<int>(Device0b070001::Model::kIpp350));
  // A stored model that is not in the list falls back to the first entry added, the ICT-220, so
  // that OK has a selected code to store.
  if (!model.SelectCode(with_defaults.GetInt("MODEL"))) model.SelectIndex(0);
  for (;;) {
    switch (window.Run()) {
      case kOk:
        // The name is stored as shown, so a default name that the operator merely accepts becomes
        // a stored one.
        info.SetText(kDeviceNameKey, name.text());
        info.SetInt("TIME_OUT", time_out.GetInt());
        info.SetInt("MODEL", static_cast<int>(model.SelectedCode()));
        return;
      case kCancel: return;
      // Other commands keep the window open with its fields as they are.
      default: break;
    }
  }
}
