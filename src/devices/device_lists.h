#pragma once

// Lists of configured devices for other screens: each line shows the device's NAME, coded by its
// instance number.

#include <cstdint>

class Lista;

// Empties the list first. A code whose low 16 bits are 0 takes every instance of its category and
// kind; any other code every instance of that driver type.
void ListDeviceInstances(std::uint32_t code, Lista& list);
// Adds the instances of that driver type, without emptying the list.
void ListDeviceInstancesOfDriver(std::uint32_t type, Lista& list);

enum class PrinterListing {
  kAll = 0,               // Every printer instance.
  kDocumentPrinters = 1,  // Generic and Screen Printers only, sorted by name.
};
void ListDevicePrinters(Lista& list, PrinterListing which);
