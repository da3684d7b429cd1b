#include "devices/device_network.h"

#include "core/log.h"
#include "core/settings.h"
#include "devices/caller_id.h"
#include "devices/device_message.h"
#include "devices/drawer_state.h"
#include "devices/sensors/sensor_measures.h"

namespace {

DeviceNetwork network;

}  // namespace

void SetDeviceNetwork(DeviceNetwork replacement) { network = std::move(replacement); }

bool SendDeviceNetMessage(int destination, ByteSpan body) {
  if (network.send) return network.send(destination, body);
  if (destination == kEveryTerminal || destination == POSTO) {
    HandleDeviceNetMessage(body);
    return true;
  }
  LogMessage(LogClass::kDevice, 2, "no network: message %d for terminal %d not sent",
             body.empty() ? 0 : body[0], destination);
  return false;
}

bool TryDeviceLock(std::string_view name) { return !network.try_lock || network.try_lock(name); }

void ReleaseDeviceLock(std::string_view name) {
  if (network.release_lock) network.release_lock(name);
}

void HandleDeviceNetMessage(ByteSpan body) {
  if (body.empty()) return;
  switch (static_cast<DeviceNetMessage>(body[0])) {
    case DeviceNetMessage::kInitDeviceDrivers: HandleInitDeviceDrivers(body); return;
    case DeviceNetMessage::kDeviceMessage:
    case DeviceNetMessage::kDeviceMessageSave: HandleDeviceMessage(body); return;
    case DeviceNetMessage::kDeviceSetInfo: HandleDeviceSetInfo(body); return;
    case DeviceNetMessage::kDrawerStatusInfo: HandleDrawerStatus(body); return;
    case DeviceNetMessage::kSensorData: OnSensorData(body); return;
    case DeviceNetMessage::kCallerIdInfo: ReceivePendingPhoneNumber(body); return;
  }
}
