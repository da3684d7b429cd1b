/*
 * Fills a list widget from the vector listings, clearing it first so that a repeated call replaces
 * the lines instead of adding to them.
 */
#include "devices/device_lists_screen.h"

#include <vector>

#include "screen/widgets/lista.h"

namespace {

void ShowDevices(Lista& list, const std::vector<ListedDevice>& devices) {
  list.Clear();
  for (const ListedDevice& device : devices) list.AddItem(device.name, device.number);
}

}  // namespace

void ListDeviceInstances(std::uint32_t code, Lista& list) {
  ShowDevices(list, ListDeviceInstances(code));
}

void ListDevicePrinters(Lista& list, PrinterListing which) {
  ShowDevices(list, ListDevicePrinters(which));
}
