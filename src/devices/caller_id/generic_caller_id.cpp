#include "devices/caller_id/generic_caller_id.h"

#include "core/encoding.h"
#include "devices/caller_id.h"
#include "devices/device_network.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"

namespace {

constexpr DeviceSetting kSettings[] = {
    {"INIT", "Init Sequence", SettingKind::kText, "AT#CID=1\\x0D", 60},
    {"TAG", "Identification", SettingKind::kText, "NMBR", 30},
    {"TERMINAL", "Terminal process", SettingKind::kTerminal, "0", 0, {}, {}, "All"},
};

// Without a tag the instance takes every default: one with a tag keeps what was set.
void Defaults(DriverInfo& info) {
  if (!info.Has("TAG")) {
    info.SetText("INIT", "AT#CID=1\\x0D");
    info.SetText("TAG", "NMBR");
    info.SetInt("TERMINAL", 0);
  }
}

const DriverRegistration kRegistration{
    0x08010003, MakeDriver<Device08010003>, {.defaults = Defaults, .settings = kSettings}};

}  // namespace

void Device08010003::Start() {
  const DeviceLink* link = input();
  if (link == nullptr) {
    state = device_state::kFailed;
    return;
  }
  tag_ = settings.GetText("TAG");
  matched_ = 0;
  line_.clear();
  const std::string init = UnescapeBackslashHex(settings.GetText("INIT"));
  if (!init.empty()) link->Send(*this, AsBytes(init));
  state = device_state::kReady;
}

bool Device08010003::Poll() {
  const DeviceLink* link = input();
  if (link == nullptr || state != device_state::kReady) return true;
  bool worked = false;
  for (int byte; (byte = link->ReadByte()) != kNoByte;) {
    worked = true;
    const char c = static_cast<char>(byte);
    if (matched_ < tag_.size()) {
      // Anything but the tag's next character starts the line over.
      matched_ = c == tag_[matched_] ? matched_ + 1 : (c == tag_[0] ? 1 : 0);
      continue;
    }
    if (c == '\r' || c == '\n' || line_.size() >= kMostLine) {
      HandleLine();
      continue;
    }
    line_.push_back(c);
  }
  return !worked;
}

void Device08010003::HandleLine() {
  const std::string number = PhoneDigits(line_);
  line_.clear();
  matched_ = 0;
  if (number.empty()) return;
  SendDeviceNetMessage(settings.GetInt("TERMINAL"), CallerIdInfo(number, ""));
}
