#include "devices/keypads/button_keypad.h"

#include "core/format.h"
#include "devices/driver_type.h"
#include "screen/input.h"

namespace {

constexpr int kParallelLines = 0xF8;
constexpr int kControlLine = 0x08;

void ParallelKeypadDefaults(DriverInfo& info) { KeypadDefaults(info, Device09010002::kButtons); }
void SerialKeypadDefaults(DriverInfo& info) { KeypadDefaults(info, Device09010003::kButtons); }

const DriverRegistration kParallel{
    0x09010002,
    ParallelKeypadCreate,
    {.settings_dialog = ParallelKeypadDialog, .defaults = ParallelKeypadDefaults}};
const DriverRegistration kSerial{
    0x09010003,
    SerialKeypadCreate,
    {.settings_dialog = SerialKeypadDialog, .defaults = SerialKeypadDefaults}};

}  // namespace

std::unique_ptr<DeviceDriver> ParallelKeypadCreate() { return MakeDriver<Device09010002>(); }
std::unique_ptr<DeviceDriver> SerialKeypadCreate() { return MakeDriver<Device09010003>(); }

void KeypadDefaults(DriverInfo& info, int buttons) {
  if (info.Has("SCAN1")) return;
  for (int n = 1; n <= buttons; ++n) {
    info.SetInt(Format("ASC%d", n), 48 + n);
    info.SetInt(Format("SCAN%d", n), (n + 1) | key::kAlt);
  }
}

int ButtonKeypad::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  if (bytes[0] == kDeviceEventOff) enabled_ = false;
  if (bytes[0] == kDeviceEventOn) enabled_ = true;
  return 0;
}

bool ButtonKeypad::TimeToRead() {
  if (!enabled_ || !input()) return false;
  const Ticks now = TickClock();
  if (now == last_tick_) return false;
  last_tick_ = now;
  return true;
}

void ButtonKeypad::Post(int button, KeyCode modifier) const {
  PostKey(settings.GetInt(Format("SCAN%d", button)) | modifier,
          static_cast<char>(settings.GetInt(Format("ASC%d", button))));
}

void Device09010002::Start() {
  last_lines_ = -1;
  last_tick_ = 0;
  enabled_ = true;
}

bool Device09010002::Poll() { return ParallelKeypadPoll(); }

bool Device09010002::ParallelKeypadPoll() {
  if (!TimeToRead()) return true;
  const int lines = input()->MessagePeer(PortControl::kReadStatus);
  bool posted = false;
  if (last_lines_ != -1 && lines != last_lines_) {
    const int pressed = lines & ~last_lines_ & kParallelLines;
    const bool control = settings.GetInt("CONTROL") != 0;
    const KeyCode modifier = control && (lines & kControlLine) ? key::kCtrl : 0;
    const int buttons = control ? kButtons - 1 : kButtons;
    for (int n = 1; n <= buttons; ++n) {
      if (pressed & (0x80 >> (n - 1))) {
        Post(n, modifier);
        posted = true;
      }
    }
  }
  last_lines_ = lines;
  return !posted;
}

void Device09010003::Start() {
  last_lines_ = -1;
  last_tick_ = 0;
  state = device_state::kFailed;
  if (const DeviceLink* link = input()) {
    link->MessagePeer(PortControl::kSetBreak, 1);
    state = device_state::kReady;
    enabled_ = true;
  }
}

bool Device09010003::Stop(bool) {
  if (const DeviceLink* link = input()) link->MessagePeer(PortControl::kSetBreak, 0);
  return true;
}

int Device09010003::ButtonLines(int s1, int s2, int s3, int s4) {
  const int base = s1 | s4;
  return ((((s2 << 4) & 0xF0) | (s3 & 0x0F)) & ~(base | ((base << 4) & 0xF0))) |
         ((base << 8) & 0xF00);
}

bool Device09010003::Poll() { return SerialKeypadPoll(); }

bool Device09010003::SerialKeypadPoll() {
  if (!TimeToRead()) return true;
  const DeviceLink& link = *input();
  const auto signals = [&] { return link.MessagePeer(PortControl::kReadSignals); };
  const int s1 = signals();
  link.MessagePeer(PortControl::kSetDtr, 1);
  const int s2 = signals();
  link.MessagePeer(PortControl::kSetDtr, 0);
  link.MessagePeer(PortControl::kSetRts, 1);
  const int s3 = signals();
  link.MessagePeer(PortControl::kSetRts, 0);
  const int s4 = signals();
  const int lines = ButtonLines(s1, s2, s3, s4);
  bool posted = false;
  if (last_lines_ != -1 && lines != last_lines_) {
    for (int n = 1; n <= kButtons; ++n) {
      const int bit = 1 << (kButtons - n);
      if ((lines & bit) && !(last_lines_ & bit)) {
        Post(n);
        posted = true;
      }
    }
  }
  last_lines_ = lines;
  return !posted;
}
