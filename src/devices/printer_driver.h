#pragma once

// The base of the drivers that print documents made as a print job. A derived driver supplies
// Render: turning one job into its output.

#include "devices/device_driver.h"

class PrintJob;

class PrinterDriver : public DeviceDriver {
 public:
  // Sends the job to the device. With `own_code_page`, texts go out in the program's code page
  // unconverted, as the test page needs.
  virtual void Render(const PrintJob& job, bool own_code_page);
};
