#include "devices/caller_id/avm_caller_id.h"

#include <algorithm>

#include "core/format.h"
#include "devices/caller_id.h"
#include "devices/device_network.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"

namespace {

constexpr std::uint8_t kFlag = 0x7E;
constexpr std::array<std::uint8_t, 5> kSignature = {0xC0, 0x7D, 0x5E, 0xFF, 0xA0};
constexpr std::size_t kShortestRecord = 11;
constexpr std::size_t kNumbersAfter = 64;
constexpr std::size_t kStatesAt = 6;
constexpr std::array<std::size_t, 4> kNumberAt = {18, 50, 82, 114};
constexpr std::size_t kNumberWidth = 32;

constexpr DeviceSetting kSettings[] = {
    {"POSTO_PORT1", "Terminal 1", SettingKind::kTerminal, "0", 0, {}, {}, "None\aterminal"},
    {"POSTO_PORT2", "Terminal 2", SettingKind::kTerminal, "0", 0, {}, {}, "None\aterminal"},
    {"POSTO_PORT3", "Terminal 3", SettingKind::kTerminal, "0", 0, {}, {}, "None\aterminal"},
    {"POSTO_PORT4", "Terminal 4", SettingKind::kTerminal, "0", 0, {}, {}, "None\aterminal"},
};

const DriverRegistration kRegistration{
    0x08010002, MakeDriver<Device08010002>, {.settings = kSettings}};

}  // namespace

bool Device08010002::Poll() {
  const DeviceLink* link = input();
  if (link == nullptr || state != device_state::kReady) return true;
  const int byte = link->ReadByte();
  if (byte == kNoByte) return true;
  if (record_.empty()) {
    if (byte == kFlag) record_.push_back(kFlag);
    return false;
  }
  if (byte == kFlag && record_.size() > 1) {
    HandleRecord();
    record_.assign(1, kFlag);  // The closing flag opens the next record.
    return false;
  }
  if (byte == kFlag) return false;
  record_.push_back(static_cast<std::uint8_t>(byte));
  if (record_.size() > kMostRecord) record_.clear();
  return false;
}

void Device08010002::HandleRecord() {
  if (record_.size() < kShortestRecord ||
      !std::equal(kSignature.begin(), kSignature.end(), record_.begin() + 1)) {
    return;
  }
  for (int port = 0; port < kPorts; ++port) {
    const std::uint8_t now = record_[kStatesAt + port];
    if (now == states_[port]) continue;
    if (states_[port] == 0 && !numbers_[port].empty()) {
      const int terminal = settings.GetInt(Format("POSTO_PORT%d", port + 1));
      if (terminal != 0) SendDeviceNetMessage(terminal, CallerIdInfo(numbers_[port], ""));
      numbers_[port].clear();
    }
    states_[port] = now;
  }
  if (record_.size() <= kNumbersAfter) return;
  for (int port = 0; port < kPorts; ++port) {
    const std::size_t at = kNumberAt[port];
    if (at >= record_.size()) {
      numbers_[port].clear();
      continue;
    }
    ByteReader reader(ByteSpan(record_).subspan(at, std::min(kNumberWidth, record_.size() - at)));
    numbers_[port] = reader.FixedText(reader.remaining());
  }
}
