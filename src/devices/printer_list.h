#pragma once

#include <string>
#include <vector>

// A configured device as other screens list it.
struct ListedDevice {
  int number = 0;  // The device's instance number.
  std::string name;
};

enum class PrinterListing {
  kAll = 0,             // Every printer instance, in configuration order.
  kTicketPrinters = 1,  // The generic and screen printers, sorted by name.
};

// The printers configured on the site; a job reaches one on any terminal.
std::vector<ListedDevice> ListDevicePrinters(PrinterListing which);
