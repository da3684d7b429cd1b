// The payment server's settings: its keys with their defaults, and the registration of the driver
// type.

#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "payterm/ingelink_svdi/svdi.h"

namespace {

// One table of keys, captions, kinds and default texts describes the settings of the driver type.
// The registration hands it to the driver registry, Defaults applies it to a new configuration,
// and SvdiSettings passes it to the settings window, so a changed default takes effect in all
// three.
constexpr DeviceSetting kSvdiSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 5},
    {"PAYMENT_METHOD", "Financial payment method", SettingKind::kNumber, "999999", 6},
    {"CASHIER", "Cashier", SettingKind::kNumber, "999999", 6},
    {"PRIVATE_LABEL", "Private Label Code", SettingKind::kNumber, "70", 6},
    {"NUMBER_OF_COPIES", "Number of copies", SettingKind::kNumber, "1", 2},
    {"AUTO_CLOSE", "Close TPA period on fiscal close", SettingKind::kCheck, "0"},
};

constexpr std::string_view kDefaultName = "Ingenico";

// Constructing this object at program start is what makes the driver type known; nothing here
// calls it by name.
const DriverRegistration kRegistration{kSvdiType,
                                       MakeDriver<Device0b080001>,
                                       {.settings_dialog = Device0b080001::SettingsDialog,
                                        .defaults = Device0b080001::Defaults,
                                        .settings = kSvdiSettings}};

}  // namespace

std::span<const DeviceSetting> SvdiSettings() { return kSvdiSettings; }

void Device0b080001::Defaults(DriverInfo& info) {
  info.SetText(kDeviceNameKey, kDefaultName);
  ApplyDefaultSettings(kSvdiSettings, info);
}
