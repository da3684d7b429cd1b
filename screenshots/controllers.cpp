// The settings of the peripheral controllers, gates, dispensers, pads and displays, and the
// window of the virtual customer display.

#include "devices/access/dimep_turnstile.h"
#include "devices/controllers/bleep_controller.h"
#include "devices/controllers/jarltech_controller.h"
#include "devices/controllers/pos_par_controller.h"
#include "devices/device_config.h"
#include "devices/device_settings_dialog.h"
#include "devices/displays/virtual_display.h"
#include "devices/displays/virtual_display_screen.h"
#include "devices/keypads/button_keypad.h"
#include "screenshot.h"
#include "service/access/hw_group_access.h"
#include "service/dispensers/coffee_machine.h"

namespace {

// Builds device records in memory and hands each one to the settings dialog of its type. Record
// uses the type number as the device id too and sets the name; a defaults function or a few
// explicit settings then complete the record before the dialog opens. The records are locals of
// their functions and are not added to the configured devices here. The virtual display works
// differently: a driver object is started and written to, and then its window is run.
DriverInfo Record(std::uint32_t type, std::string_view name) {
  DriverInfo record = NewDeviceRecord(type, type, 1);
  record.SetText("NAME", name);
  return record;
}

const Screenshot kJarltech("device-jarltech", [] {
  DriverInfo record = Record(0x05010001, "Counter controller");
  // The defaults are filled in before the dialog receives the record, so it opens on a full set of
  // settings and not on a name alone.
  JarltechDefaults(record);
  JarltechDialog(record);
});
const Screenshot kPosPar("device-pos-par", [] {
  DriverInfo record = Record(0x05010002, "Till peripherals");
  PosParDefaults(record);
  PosParDialog(record);
});
const Screenshot kBleep("device-bleep", [] {
  DriverInfo record = Record(0x05010005, "Bar terminal");
  BleepDefaults(record);
  BleepDialog(record);
});
const Screenshot kCoffee("device-coffee-machine", [] {
  DriverInfo record = Record(0x01010005, "Bar coffee");
  // The number is part of the key, so one record can hold a value for each: 101 has 1, 102 has 2
  // and 105 has 0.
  record.SetInt("Match.0.101", 1);
  record.SetInt("Match.0.102", 2);
  record.SetInt("Match.0.105", 0);
  record.SetInt("Match.0.MaxCred", 2);
  record.SetInt("NUsed.200", 0);
  record.SetInt("Free.201", 1);
  CoffeeMachineDialog(record);
});
const Screenshot kHwGroup("device-hw-group", [] {
  DriverInfo record = Record(0x01010007, "Back door");
  record.SetInt("PORT", 3);
  HwGroupDialog(record);
});
const Screenshot kDimepHwGroup("device-dimep-hw-group", [] {
  DriverInfo record = Record(0x01010009, "Entrance");
  record.SetInt("FREEMASK", 1);
  DimepHwGroupDialog(record);
});
const Screenshot kDimep("device-dimep", [] {
  DriverInfo record = Record(0x01010008, "Turnstile");
  // Stored as text, which keeps the leading zeros of 001; the settings below are plain numbers.
  record.SetText("DEVNUM", "001");
  record.SetInt("DIGITS", 8);
  record.SetInt("NREADERS", 2);
  record.SetInt("ACTION", 3);
  DimepDialog(record);
});
const Screenshot kParallelKeypad("device-parallel-keypad", [] {
  DriverInfo record = Record(0x09010002, "Pad");
  // kButtons comes from the driver class with the same type number as the record, and the serial
  // pad passes its own constant in the same way.
  KeypadDefaults(record, Device09010002::kButtons);
  ParallelKeypadDialog(record);
});
const Screenshot kSerialKeypad("device-serial-keypad", [] {
  DriverInfo record = Record(0x09010003, "Pad");
  KeypadDefaults(record, Device09010003::kButtons);
  SerialKeypadDialog(record);
});
const Screenshot kInternalDisplay("device-internal-display", [] {
  DriverInfo record = Record(0x01020002, "Customer");
  // The type passed here selects the dialog, so it has to be the number the record was made with.
  ConfigureDeviceSettings(0x01020002, record);
});
const Screenshot kGraphicalDisplay("device-graphical-display", [] {
  DriverInfo record = Record(0x01020006, "Customer screen");
  ConfigureDeviceSettings(0x01020006, record);
});
const Screenshot kVirtualDisplay("virtual-display", [] {
  Device01020004 display;
  // The name is set before Start, and the window below is requested by type number and this same
  // name, not through the object.
  display.settings.SetText("NAME", "Client");
  display.Start();
  std::uint8_t selector = 0;
  // Each text is 20 characters long, with blanks between the label and the price so that the
  // amounts end in the same column.
  display.Write(selector, "1 Coffee        1.50", "Total           1.50");
  // The display is a local object, so it lives until this call returns and is destroyed after the
  // window has ended.
  RunVirtualDisplayWindow(0x01020004, "Client");
});

}  // namespace
