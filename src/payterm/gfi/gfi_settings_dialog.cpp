/*
 * Opens the settings form for the keys that GfiSettings() lists.
 */
#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "payterm/gfi/gfi.h"

void GfiSettingsDialog(DriverInfo& info) {
  static_cast<void>(
      RunDeviceSettingsForm(TranslateText("TPA GFI\aTPA"), GfiSettings(), info, {20, 14}));
}
