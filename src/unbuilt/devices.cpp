// Without the device framework no printer is configured.

#include "devices/printer_list.h"

std::vector<DevicePrinter> ListDevicePrinters(PrinterListing) { return {}; }
