/*
 * Forwards each customer display item as it came instead of as laid-out text. The base class keeps
 * the item and calls Write, which ignores the two finished lines and sends the kept bytes over the
 * input link.
 */
#include "devices/displays/internal_display.h"

#include "devices/customer_display_message.h"
#include "devices/device_settings.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_type.h"

namespace {

constexpr DeviceSetting kInternalDisplaySettings[] = {
    {"SHOW_SYS_DATE", "Show system date instead of cashier date", SettingKind::kCheck},
};

const DriverRegistration kRegistration{
    0x01020002,
    MakeDriver<Device01020002>,
    {.settings_dialog = [](DriverInfo& info) { InternalDisplayDialog(info, "Internal Display"); },
     .defaults = [](DriverInfo&) {}}};

}  // namespace

void InternalDisplayDialog(DriverInfo& info, std::string_view title) {
  RunDeviceSettingsForm(title, kInternalDisplaySettings, info);
}

void Device01020002::Start() {
  columns = 20;
  lines = 2;
  DisplayDriver::Start();
}

void Device01020002::Write(std::uint8_t&, std::string_view, std::string_view) {
  const DeviceLink* link = input();
  const Bytes& item = kept_item();
  // The kept item is empty before the first message, so a Write that early sends nothing.
  if (!link || item.size() < kDisplayItemSize) return;
  // Byte 0 is the message code; the record starts at the selector in byte 1.
  link->Send(*this, ByteSpan(item).subspan(1));
}
