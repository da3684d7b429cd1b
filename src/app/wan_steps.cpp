// The wide-area link on the server, with the adapters of the devices that it sends through.

#include "app/startup_steps.h"
#include "devices/device_message.h"
#include "network/wan_link.h"

void InitExternalNetworks() {
  SetWanDeviceSender([](int instance, const Bytes& message) {
    static_cast<void>(SendDeviceMessage(static_cast<std::uint32_t>(instance), message));
  });
  StartWanProcess();
}
