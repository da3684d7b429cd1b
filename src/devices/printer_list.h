#pragma once

#include <string>
#include <vector>

struct DevicePrinter {
  int number = 0;  // The printer's instance number.
  std::string name;
};

enum class PrinterListing {
  kAll = 0,
  kTicketPrinters = 1,  // The generic and screen printers.
};

// The printers configured on this terminal.
std::vector<DevicePrinter> ListDevicePrinters(PrinterListing which);
