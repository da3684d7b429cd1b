#pragma once

// How the devices reach other terminals. The terminal network plugs its send in at start; without
// one, nothing leaves this terminal.

#include <functional>

#include "core/bytes.h"

// Destination 1 the server, n terminal n, 0 every terminal with this one. True when sent.
using DeviceNetSend = std::function<bool(int destination, ByteSpan body)>;

void SetDeviceNetSend(DeviceNetSend send);
bool SendDeviceNetMessage(int destination, ByteSpan body);

// The network messages of the devices: the first byte of each body.
enum class DeviceNetMessage : std::uint8_t {
  kInitDeviceDrivers = 45,
  kDeviceMessage = 46,
  kDeviceSetInfo = 47,
  kDrawerStatusInfo = 51,
  kDeviceMessageSave = 76,
};

inline constexpr int kEveryTerminal = 0;
