#pragma once

// The lists of configured devices on other screens: each line shows the device's NAME, coded by
// its instance number.

#include <cstdint>

#include "devices/device_lists.h"

class Lista;

// Empties the list first, then lists the instances as ListDeviceInstances does.
void ListDeviceInstances(std::uint32_t code, Lista& list);
// Empties the list first, then lists the printers as the vector form does.
void ListDevicePrinters(Lista& list, PrinterListing which);
