#pragma once

#include <string>
#include <vector>

struct DevicePrinter {
  int number = 0;  // The printer's instance number.
  std::string name;
};

enum class PrinterListing {
  kAll = 0,             // Every printer instance, in configuration order.
  kTicketPrinters = 1,  // The generic and screen printers, sorted by name.
};

// The printers configured on the site; a job reaches one on any terminal.
std::vector<DevicePrinter> ListDevicePrinters(PrinterListing which);
