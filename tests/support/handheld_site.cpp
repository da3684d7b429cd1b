#include "support/handheld_site.h"

#include <algorithm>

#include "core/format.h"
#include "devices/device_message.h"

namespace {

std::vector<std::string>& HandheldSiteLog() {
  static std::vector<std::string> lines;
  return lines;
}

void StartCapturingRadioLog() {
  static bool capturing = false;
  if (capturing) return;
  capturing = true;
  AddLogTarget({.levels = {{LogClass::kRadio, kMostDetailedLogLevel}},
                .write = [](std::string_view line) { HandheldSiteLog().emplace_back(line); }});
}

}  // namespace

Bytes HandheldPacket::Encoded() const {
  ByteWriter packet;
  packet.U8(0xAE).U8(0xAE).U8(static_cast<std::uint8_t>(letter)).U16(handheld).U16(0x1234);
  // The announced count includes extra_count: two pairs with an extra_count of 1 announce 3, yet
  // only two follow. The head takes 15 bytes and each pair 4, so that packet has 23.
  packet.U16(order).U16(static_cast<std::uint16_t>(pairs.size() + extra_count)).U16(table);
  packet.U16(aux);
  for (const auto& [code, quantity] : pairs) {
    packet.U16(static_cast<std::uint16_t>(code)).U16(static_cast<std::uint16_t>(quantity));
  }
  return packet.Take();
}

HandheldSite::HandheldSite(std::uint32_t type, std::vector<std::uint32_t> devices)
    : receivers(ProbeType(type)) {
  StartCapturingRadioLog();
  HandheldSiteLog().clear();
  std::vector<std::string> config = {"[CONNECTIONS]", ""};
  for (const std::uint32_t device : devices) {
    config.push_back(Format("[%08X]", device));
    config.push_back(Format("DEV_ID=0x%08X", type));
    config.push_back("POSTO=1");
    config.push_back("");
  }
  WriteDeviceConfig(config);
  InitDeviceDrivers();
}

HandheldSite::~HandheldSite() = default;

std::vector<Bytes> HandheldSite::MessagesTo(std::uint32_t device) const {
  const auto driver = std::dynamic_pointer_cast<ProbeDriver>(FindRunningDevice(device));
  std::vector<Bytes> messages;
  // A device that is not running, or is no probe, gives an empty list.
  if (!driver) return messages;
  for (const Bytes& message : driver->messages) {
    // Not the poll task's events.
    const bool event =
        message.size() == 1 && (message[0] == kDeviceEventOn || message[0] == kDeviceEventOff);
    if (!event) messages.push_back(message);
  }
  return messages;
}

std::vector<int> HandheldSite::SendTimes(std::uint32_t device, int milliseconds) {
  constexpr int kStepMs = 50;
  std::vector<int> times;
  std::size_t seen = MessagesTo(device).size();
  // Each time is the start of the 50 ms step in which the message came, so one sent 70 ms from now
  // is given as 50. The end is included: asking for 100 runs three steps, 150 ms of the clock.
  for (int at = 0; at <= milliseconds; at += kStepMs) {
    clock.RunForMs(kStepMs);
    for (const std::size_t now = MessagesTo(device).size(); seen < now; ++seen) {
      times.push_back(at);
    }
  }
  return times;
}

std::vector<std::string>& HandheldSite::RadioLog() { return HandheldSiteLog(); }

bool HandheldSite::Logged(std::string_view text) {
  return std::ranges::any_of(HandheldSiteLog(), [&](const std::string& line) {
    return line.find(text) != std::string::npos;
  });
}

Bytes HandheldTextMessage(int handheld, std::string_view text) {
  ByteWriter message;
  // The text is cut or padded with blanks to 32 characters: "Table 5" gets 25 blanks.
  message.U8(0).I32(handheld).Append(AsBytes(Format("%-32.32s", text)));
  return message.Take();
}
