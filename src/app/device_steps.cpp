// The steps of the start-up and the shutdown that start and stop this terminal's devices.

#include "app/startup_steps.h"
#include "devices/device_drivers.h"

void InitDevices() { InitDeviceDrivers(); }

void StopDevices() { CloseDeviceDrivers(); }
