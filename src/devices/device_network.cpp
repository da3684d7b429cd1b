#include "devices/device_network.h"

#include "core/log.h"

namespace {

DeviceNetSend net_send;

}  // namespace

void SetDeviceNetSend(DeviceNetSend send) { net_send = std::move(send); }

bool SendDeviceNetMessage(int destination, ByteSpan body) {
  if (net_send) return net_send(destination, body);
  LogMessage(LogClass::kDevice, 2, "no network: message %d for terminal %d not sent",
             body.empty() ? 0 : body[0], destination);
  return false;
}
