#pragma once

// "NUL Port": takes everything that the device on its one output slot writes, and drops it.

#include "devices/device_driver.h"

class Device06050001 : public DeviceDriver {
 public:
  bool Poll() override;
};
