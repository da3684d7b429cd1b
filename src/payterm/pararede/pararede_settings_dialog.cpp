/*
 * Hands ParaRede's own settings keys to the common settings form.
 */
#include "devices/device_settings_dialog.h"
#include "payterm/pararede/pararede.h"

void ParaRedeSettingsDialog(DriverInfo& info) {
  static_cast<void>(RunDeviceSettingsForm("TPA ParaRede", ParaRedeSettings(), info, {20, 14}));
}
