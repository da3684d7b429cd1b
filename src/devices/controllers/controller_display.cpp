#include "devices/controllers/controller_display.h"

#include "devices/customer_display_message.h"
#include "devices/device_driver.h"

Bytes ReadControllerDisplayRecord(const DeviceLink& display) {
  Bytes record(kControllerDisplayRecord, 0);
  for (std::uint8_t& byte : record) {
    const int read = display.ReadByte();
    if (read == kNoByte) break;
    byte = static_cast<std::uint8_t>(read);
  }
  return record;
}

ControllerDisplayLines LayOutControllerDisplay(ByteSpan record, int columns) {
  ControllerDisplayLines lines;
  CustomerDisplayFitLines(record, lines.first, lines.second, columns, "ascii");
  return lines;
}
