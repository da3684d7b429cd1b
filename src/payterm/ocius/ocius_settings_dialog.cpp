/*
 * Runs the shared settings form over OciusSettings() and ignores its result.
 */
#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "payterm/ocius/ocius.h"

void OciusSettingsDialog(DriverInfo& info) {
  static_cast<void>(
      RunDeviceSettingsForm(TranslateText("TPA OCIUS\aTPA"), OciusSettings(), info, {20, 14}));
}
