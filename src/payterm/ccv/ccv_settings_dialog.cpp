/*
 * Opens the settings form on info and ignores what the form returns.
 */
#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "payterm/ccv/ccv.h"

void CcvSettingsDialog(DriverInfo& info) {
  static_cast<void>(
      RunDeviceSettingsForm(TranslateText("TPA CCV\aTPA"), CcvSettings(), info, {20, 14}));
}
