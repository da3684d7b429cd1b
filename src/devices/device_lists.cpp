/*
 * Builds name and number lists from the configured records, not from running drivers, so devices
 * of other terminals are included. The listings share one filtered walk that skips the connections
 * section and differ in their predicate; the printer list joins two of them.
 */
#include "devices/device_lists.h"

#include <algorithm>
#include <iterator>

#include "core/text.h"
#include "devices/device_config.h"
#include "devices/driver_type.h"

namespace {

template <typename Wanted>
void AddInstances(std::vector<ListedDevice>& devices, Wanted wanted) {
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() == kConnectionsSection || !wanted(*record)) continue;
    devices.push_back({static_cast<int>(InstanceNumber(record->GetInstanceId())),
                       record->GetText(kDeviceNameKey)});
  }
}

}  // namespace

std::vector<ListedDevice> ListDeviceInstances(std::uint32_t code) {
  // A code of 0x06020004 has low bits 4 and selects that driver type; 0x06020000 selects the whole
  // kind.
  if (InstanceNumber(code) != 0) return ListDeviceInstancesOfDriver(code);
  std::vector<ListedDevice> devices;
  AddInstances(devices, [&](const DriverInfo& record) {
    return DeviceKindBits(record.GetInstanceId()) == DeviceKindBits(code);
  });
  return devices;
}

std::vector<ListedDevice> ListDeviceInstancesOfDriver(std::uint32_t type) {
  std::vector<ListedDevice> devices;
  AddInstances(devices, [&](const DriverInfo& record) { return record.GetTypeCode() == type; });
  return devices;
}

std::vector<ListedDevice> ListDevicePrinters(PrinterListing which) {
  if (which == PrinterListing::kAll) return ListDeviceInstances(kPrinterKind);
  std::vector<ListedDevice> printers = ListDeviceInstancesOfDriver(kGenericPrinterType);
  std::ranges::copy(ListDeviceInstancesOfDriver(kScreenPrinterType), std::back_inserter(printers));
  // Stable, so names that compare equal keep generic printers before screen printers. The kAll
  // listing has returned by now and stays in configuration order.
  std::ranges::stable_sort(printers, [](const ListedDevice& a, const ListedDevice& b) {
    return CompareTextFolded(a.name, b.name) < 0;
  });
  return printers;
}
