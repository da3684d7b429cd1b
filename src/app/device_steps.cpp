// The steps of the start-up and the shutdown that start and stop this terminal's devices, and the
// wiring of the devices' network messages.

#include "app/startup_steps.h"
#include "devices/device_drivers.h"
#include "devices/device_network.h"
#include "devices/sensors/sensor_measures.h"
#include "network/dispatch.h"
#include "network/lock_client.h"
#include "network/terminal_network.h"
#include "screen/message_dialog.h"
#include "service/production/request_screen.h"

namespace {

constexpr int kEditLockValue = 1;

void ConnectDevicesToNetwork() {
  if (!IsNetworkRunning()) return;
  SetDeviceNetwork({
      .send = [](int destination, ByteSpan body) { return NetSendMessage(destination, body) == 0; },
      .try_lock =
          [](std::string_view name) {
            return TryLockAndReturn(name, kEditLockValue) == kLockGranted;
          },
      .release_lock = [](std::string_view name) { NetReleaseLock(name); },
  });
  for (const NetMessageType type :
       {NetMessageType::kInitDeviceDrivers, NetMessageType::kDeviceMessage,
        NetMessageType::kDeviceSetInfo, NetMessageType::kDrawerStatusInfo,
        NetMessageType::kDeviceMessageSave, NetMessageType::kSensorData}) {
    SetNetHandler(type, [](const NetMessage& message) { HandleDeviceNetMessage(message.body); });
  }
}

}  // namespace

void InitDevices() {
  ConnectDevicesToNetwork();
  // While the kitchen board is open, the bump key also confirms a dialog.
  SetRequestScreenOpenTest(IsRequestScreenOpen);
  InitDeviceDrivers();
}

// The readings of the sensors, their alarms and the quarter hour's store.
void CreateSensorsInfrastructure() { StartSensorTimer(); }

void StopDevices() {
  StopSensorTimer();
  CloseDeviceDrivers();
  SetDeviceNetwork({});
}
