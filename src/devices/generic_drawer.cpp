#include "devices/generic_drawer.h"

#include "devices/device_network.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"

namespace {

constexpr Ticks kOpeningInterval = 150;
constexpr Ticks kRequestInterval = 200;

constexpr DeviceSetting kDrawerSettings[] = {
    {"TERMINAL", "Notify terminal", SettingKind::kTerminal, "0"},
    {"INVERT", "Reverse state", SettingKind::kCheck, "0", 0, {}, "TERMINAL"},
    {"POLL", "Poll the state periodically", SettingKind::kCheck, "0", 0, {}, "TERMINAL"},
};

const DriverRegistration kRegistration{
    kGenericDrawerType, MakeDriver<Device07010001>, {.settings = kDrawerSettings}};

}  // namespace

void Device07010001::Start() {
  last_opening_.reset();
  last_request_.reset();
  answered_ = true;
}

int Device07010001::Message(ByteSpan bytes) {
  if (bytes.empty() || bytes[0] != kOpenMessage) return 0;
  const Ticks now = TickClock();
  if (last_opening_ && now - *last_opening_ < kOpeningInterval) return 0;
  last_opening_ = now;
  if (const DeviceLink* link = input()) {
    const std::uint8_t open[] = {kOpenCommand};
    link->Send(*this, open);
  }
  return 0;
}

bool Device07010001::Poll() {
  const DeviceLink* link = input();
  if (!link) return true;
  const int byte = link->ReadByte();
  if (settings.GetInt("TERMINAL") == 0) return true;
  if (byte != kNoByte) {
    answered_ = true;
    if (byte == 0 || byte == 1) Report(settings.GetInt("INVERT") == 1 ? byte == 0 : byte == 1);
  }
  const Ticks now = TickClock();
  if (last_request_ && now - *last_request_ <= kRequestInterval) return true;
  if (last_request_ && !answered_ && settings.GetInt("POLL") == 1) Report(true);
  answered_ = false;
  const std::uint8_t request[] = {kStatusCommand};
  link->Send(*this, request);
  last_request_ = now;
  return true;
}

void Device07010001::Report(bool open) const {
  const std::uint8_t message[] = {static_cast<std::uint8_t>(DeviceNetMessage::kDrawerStatusInfo),
                                  static_cast<std::uint8_t>(open ? 1 : 0)};
  SendDeviceNetMessage(settings.GetInt("TERMINAL"), message);
}
