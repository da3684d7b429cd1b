#include "devices/device_lists.h"

#include "core/text.h"
#include "devices/device_config.h"
#include "devices/driver_type.h"
#include "screen/widgets/lista.h"

namespace {

template <typename Wanted>
void AddInstances(Lista& list, Wanted wanted) {
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() == kConnectionsSection || !wanted(*record)) continue;
    list.AddItem(record->GetText(kDeviceNameKey),
                 static_cast<CommandCode>(InstanceNumber(record->GetInstanceId())));
  }
}

}  // namespace

void ListDeviceInstances(std::uint32_t code, Lista& list) {
  list.Clear();
  if (InstanceNumber(code) != 0) {
    ListDeviceInstancesOfDriver(code, list);
    return;
  }
  AddInstances(list, [&](const DriverInfo& record) {
    return DeviceKindBits(record.GetInstanceId()) == DeviceKindBits(code);
  });
}

void ListDeviceInstancesOfDriver(std::uint32_t type, Lista& list) {
  AddInstances(list, [&](const DriverInfo& record) { return record.GetTypeCode() == type; });
}

std::vector<DevicePrinter> ListDevicePrinters(PrinterListing which) {
  Lista list;
  if (which == PrinterListing::kAll) {
    ListDeviceInstances(kPrinterKind, list);
  } else {
    ListDeviceInstancesOfDriver(kGenericPrinterType, list);
    ListDeviceInstancesOfDriver(kScreenPrinterType, list);
    list.Sort(
        [](const ListItem& a, const ListItem& b) { return CompareTextFolded(a.text, b.text) < 0; });
  }
  std::vector<DevicePrinter> printers;
  for (const ListItem& item : list.items())
    printers.push_back({static_cast<int>(item.code), item.text});
  return printers;
}

void ListDevicePrinters(Lista& list, PrinterListing which) {
  list.Clear();
  for (const DevicePrinter& printer : ListDevicePrinters(which)) {
    list.AddItem(printer.name, printer.number);
  }
}
