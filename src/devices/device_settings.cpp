#include "devices/device_settings.h"

#include "devices/driver_info.h"

void ApplyDefaultSettings(std::span<const DeviceSetting> settings, DriverInfo& info) {
  for (const DeviceSetting& setting : settings) {
    if (setting.default_text && !info.Has(setting.key))
      info.SetText(setting.key, *setting.default_text);
  }
}
