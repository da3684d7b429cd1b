#pragma once

// Lists of configured devices for other screens: each shows the device's NAME, with its instance
// number.

#include <cstdint>
#include <vector>

#include "devices/printer_list.h"

// A code whose low 16 bits are 0 takes every instance of its category and kind; any other code
// every instance of that driver type. In configuration order.
std::vector<ListedDevice> ListDeviceInstances(std::uint32_t code);
// The instances of that driver type, in configuration order.
std::vector<ListedDevice> ListDeviceInstancesOfDriver(std::uint32_t type);
