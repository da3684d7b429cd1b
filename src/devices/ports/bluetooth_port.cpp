#include "devices/ports/bluetooth_port.h"

#include "devices/driver_type.h"

namespace {

const DriverRegistration kRegistration{
    kBluetoothPortType, MakeDriver<Device06020006>, {.settings_dialog = BluetoothPortDialog}};

}  // namespace

std::vector<std::string> PairedBluetoothDevices() { return {}; }

std::string BluetoothAddressOf(const std::string& paired) {
  const std::size_t tab = paired.find('\t');
  return tab == std::string::npos ? paired : paired.substr(tab + 1);
}

int Device06020006::Message(ByteSpan bytes) {
  const DeviceLink* link = output(0);
  if (state == device_state::kFailed || !link || bytes.empty() ||
      bytes[0] != static_cast<std::uint8_t>(PortControl::kDiscardOutput)) {
    return 0;
  }
  link->incoming().Clear();
  write_fill_ = 0;
  return 0;
}
