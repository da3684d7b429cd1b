#pragma once

// Lists of configured devices for other screens: each line shows the device's NAME, coded by its
// instance number.

#include <cstdint>

#include "devices/printer_list.h"

class Lista;

// Empties the list first. A code whose low 16 bits are 0 takes every instance of its category and
// kind; any other code every instance of that driver type.
void ListDeviceInstances(std::uint32_t code, Lista& list);
// Adds the instances of that driver type, without emptying the list.
void ListDeviceInstancesOfDriver(std::uint32_t type, Lista& list);

// Empties the list first, then lists the printers as the vector form does.
void ListDevicePrinters(Lista& list, PrinterListing which);
