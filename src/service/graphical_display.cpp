/*
 * Registers the driver of the graphical customer display with its one-field settings form, and
 * runs it. Start holds off the screen saver and may open the display without content, Message
 * passes on what arrives, and Stop releases the screen saver.
 */
#include "service/graphical_display.h"

#include "devices/customer_display_message.h"
#include "devices/device_settings.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_type.h"
#include "service/customer_display.h"
#include "service/video_window.h"

namespace {

constexpr DeviceSetting kGraphicalDisplaySettings[] = {
    {"AUTOMATIC", "Open at startup", SettingKind::kCheck},
};

const DriverRegistration kRegistration{
    0x01020006,
    MakeDriver<Device01020006>,
    {.settings_dialog =
         [](DriverInfo& info) {
           RunDeviceSettingsForm("Graphical Display", kGraphicalDisplaySettings, info);
         },
     .defaults = [](DriverInfo&) {}}};

}  // namespace

void Device01020006::Start() {
  DisplayDriver::Start();
  // The flag pairs each suspension with one resumption, even when Start runs twice or Stop comes
  // without a Start.
  if (!holding_screen_saver_) ScreenSaverSuspend();
  holding_screen_saver_ = true;
  if (settings.GetInt("AUTOMATIC") != 0) CustomerDisplayReceiveContent(std::nullopt);
}

bool Device01020006::Stop(bool) {
  if (holding_screen_saver_) ScreenSaverResume();
  holding_screen_saver_ = false;
  return true;
}

int Device01020006::Message(ByteSpan bytes) {
  // The first byte tells the kind of message and the rest is its content; an empty message or
  // another kind is dropped, with the same answer 0.
  if (bytes.empty() || bytes[0] != kDisplayContentMessage) return 0;
  CustomerDisplayReceiveContent(bytes.subspan(1));
  return 0;
}
