#pragma once

// How the devices reach other terminals. The terminal network plugs itself in at start. Without
// it this terminal is alone: what it sends to itself (or to every terminal) is handled here at
// once, what it sends elsewhere goes nowhere, and its locks are always granted.

#include <functional>
#include <string_view>

#include "core/bytes.h"

struct DeviceNetwork {
  // Destination 1 the server, n terminal n, 0 every terminal with this one. True when sent.
  std::function<bool(int destination, ByteSpan body)> send;
  // A lock of the server's, by name. True when this terminal holds it.
  std::function<bool(std::string_view name)> try_lock;
  std::function<void(std::string_view name)> release_lock;
};

void SetDeviceNetwork(DeviceNetwork network);
bool SendDeviceNetMessage(int destination, ByteSpan body);
bool TryDeviceLock(std::string_view name);
void ReleaseDeviceLock(std::string_view name);

// The network messages of the devices: the first byte of each body.
enum class DeviceNetMessage : std::uint8_t {
  kInitDeviceDrivers = 45,
  kDeviceMessage = 46,
  kDeviceSetInfo = 47,
  kCallerIdInfo = 50,
  kDrawerStatusInfo = 51,
  kSensorData = 70,
  kDeviceMessageSave = 76,
};

inline constexpr int kEveryTerminal = 0;

// Runs the handler of one of the messages above, as the network's queue does.
void HandleDeviceNetMessage(ByteSpan body);
