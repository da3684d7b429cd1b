#pragma once

// "Android Bluetooth Port": a Bluetooth serial link of another platform. Here it keeps its
// settings (DEVP_BLUETOOTH_ADDRESS and DEVP_BLUETOOTH_CHANNEL) and moves no bytes, so that a
// configuration written there loads and saves unchanged.

#include <string>
#include <vector>

#include "devices/device_driver.h"

class Device06020006 : public DeviceDriver {
 public:
  static constexpr std::size_t kWriteSize = 1024;

  int Message(ByteSpan bytes) override;

 private:
  std::size_t write_fill_ = 0;
};

// The devices paired with this machine, each "name", a tab and "address". None on this platform.
std::vector<std::string> PairedBluetoothDevices();
// The address part of a paired device's text.
std::string BluetoothAddressOf(const std::string& paired);

// The port's settings window: its name, and the paired device or another address with its
// channel.
void BluetoothPortDialog(DriverInfo& info);
