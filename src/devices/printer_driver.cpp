#include "devices/printer_driver.h"

void PrinterDriver::Render(const PrintJob&, bool) {}
