// The device configuration and the settings of its devices.

#include <filesystem>
#include <fstream>

#include "core/sml.h"
#include "devices/attachment_table.h"
#include "devices/device_config.h"
#include "devices/device_configuration_screen.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "devices/device_shutdown_screen.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_type.h"
#include "devices/sensors/measure_types.h"
#include "devices/sensors/sensor_measures.h"
#include "devices/sensors/sensor_screens.h"
#include "devices/generic_customer_display.h"
#include "screenshot.h"
#include "service/readers/card_reader.h"
#include "service/scales/bizerba_scale.h"
#include "service/scales/generic_scale.h"
#include "tabledb/dictionary/sensors.h"
#include "tabledb/dictionary/site.h"

namespace {

// A bar with a receipt printer on a serial line, its drawer, and a kitchen printer on the network.
void ShowSampleDevices() {
  for (std::uint32_t type : {kSerialPortType, kSocketPortType, kGenericPrinterType}) {
    // Registers a plain driver only where the type has none yet, so a driver that is already there
    // stays, and a second call of this function changes nothing in that respect.
    if (!FindDriverType(type)) ExchangeDriver(type, MakeDriver<DeviceDriver>);
  }
  (void)gtrltpos.Insert(TerminalRow{.mpos_codg = 1, .mpos_nome = "Bar"});
  (void)gtrltpos.Insert(TerminalRow{.mpos_codg = 2, .mpos_nome = "Terrace"});
  const auto add = [](std::uint32_t id, std::uint32_t type, std::string_view name) {
    DriverInfo record = NewDeviceRecord(id, type, 1);
    record.SetText(kDeviceNameKey, name);
    // The list gets its own copy on the heap, since the local record ends with the lambda.
    ConfiguredDevices().push_back(std::make_shared<DriverInfo>(record));
  };
  // Ids must differ while types may repeat: the two printers share kGenericPrinterType and have
  // ids ending in 1 and 2. The connections below refer to these ids.
  add(0x06020001, kSerialPortType, "Counter line");
  add(0x01010001, kGenericPrinterType, "Receipts");
  add(0x07010001, kGenericDrawerType, "Till drawer");
  add(0x06060001, kSocketPortType, "Kitchen network");
  add(0x01010002, kGenericPrinterType, "Kitchen");
  AddConnection({1, 0x06020001, 1, 0x01010001});
  AddConnection({1, 0x01010001, 1, 0x07010001});
  AddConnection({1, 0x06060001, 1, 0x01010002});
}

const Screenshot kConfiguration("device-configuration", [] {
  ShowSampleDevices();
  ShowDeviceConfiguration();
});
const Screenshot kTypes("device-types", [] {
  ShowSampleDevices();
  ChooseDeviceType(kTopLevelParent, 0);
});
const Screenshot kDrawer("device-drawer", [] {
  ShowSampleDevices();
  // The result of the lookup is dereferenced at once, so a device with this id has to be in the
  // list; ShowSampleDevices has just put it there. The two port pictures depend on it in the same
  // way.
  ConfigureDeviceSettings(kGenericDrawerType, *FindDeviceInfo(0x07010001));
});
const Screenshot kName("device-name", [] {
  // A record made on the spot is enough, because the settings call takes the record itself and
  // needs no entry in the configured devices.
  DriverInfo port = NewDeviceRecord(0x06050001, kNulPortType, 1);
  ConfigureDeviceSettings(kNulPortType, port);
});
const Screenshot kSerialPort("device-serial-port", [] {
  ShowSampleDevices();
  ConfigureDeviceSettings(kSerialPortType, *FindDeviceInfo(0x06020001));
});
const Screenshot kSocketPort("device-socket-port", [] {
  ShowSampleDevices();
  ConfigureDeviceSettings(kSocketPortType, *FindDeviceInfo(0x06060001));
});
const Screenshot kCustomerDisplay("device-customer-display", [] {
  DriverInfo display = NewDeviceRecord(0x01020001, 0x01020001, 1);
  display.SetText("NAME", "Counter");
  display.SetText("CODEPAGE", "858");
  GenericCustomerDisplayDialog(display);
});
const Screenshot kPresets("device-presets", [] {
  ShowSampleDevices();
  // The presets are parsed from text instead of read from a file. The element name is "dev"
  // followed by 01010001, the digits of the printer's number used below, and each cfg inside it
  // supplies one name to choose from.
  SMLnode presets;
  (void)presets.ParseString(
      "<root><dev01010001><cfg><name>ESC/POS 80 mm</name></cfg><cfg><name>ESC/POS 58 mm</name>"
      "</cfg></dev01010001></root>");
  SelectNamedConfiguration(1, FindDeviceInfo(0x01010001), presets);
});

// A printer that never finishes its job, so that its port waits for it.
class BusyDriver : public DeviceDriver {
 public:
  // Hands back its argument: Stop(false) reports false, so the driver still counts as busy, and
  // Stop(true) reports true, so a forced stop goes through.
  bool Stop(bool force) override { return force; }
};

const Screenshot kShutdown("device-shutdown", [] {
  ShowSampleDevices();
  // Replaces the printer driver that ShowSampleDevices made sure of. It has to happen before
  // InitDeviceDrivers, so that the printers are set up with BusyDriver.
  ExchangeDriver(kGenericPrinterType, MakeDriver<BusyDriver>);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "gastrel-shutdown";
  std::filesystem::create_directories(folder / "files" / "data");
  // InitDeviceDrivers is given no path, so the working directory is what leads it to files/data in
  // this folder. The change applies to the whole process and stays after this function.
  std::filesystem::current_path(folder);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before InitDeviceDrivers runs. A connection line joins two ends of ten digits each: 0106020001
  // is 01 followed by id 06020001. The section name is the id, while DEV_ID is a separate value,
  // which is why both printers can have 0x01010001 there. The drawer of ShowSampleDevices is left
  // out.
  std::ofstream(folder / "files" / "data" / "gtrldrvs.win")
      << "[CONNECTIONS]\r\n0106020001=0101010001\r\n0106060001=0101010002\r\n\r\n"
         "[06020001]\r\nDEV_ID=0x06020004\r\nNAME=Counter line\r\nPOSTO=1\r\n\r\n"
         "[01010001]\r\nDEV_ID=0x01010001\r\nNAME=Receipts\r\nPOSTO=1\r\n\r\n"
         "[06060001]\r\nDEV_ID=0x06060001\r\nNAME=Kitchen network\r\nPOSTO=1\r\n\r\n"
         "[01010002]\r\nDEV_ID=0x01010001\r\nNAME=Kitchen\r\nPOSTO=1\r\n\r\n";
  InitDeviceDrivers();
  std::filesystem::remove_all(folder);
  ShowDeviceShutdown();
});

}  // namespace

// The readers and the scales.
const Screenshot kGenericReader("device-generic-reader", [] {
  DriverInfo reader = NewDeviceRecord(0x02020001, 0x02020001, 1);
  reader.SetText("NAME", "Gate scanner");
  // Runs before the dialog, so that it opens on a complete record; only the name is chosen here.
  CardReaderDefaults(reader);
  GenericReaderDialog(reader);
});
const Screenshot kGenericReaderAdvanced("device-generic-reader-advanced", [] {
  ShowSampleDevices();
  DriverInfo reader = NewDeviceRecord(0x02020001, 0x02020001, 1);
  CardReaderDefaults(reader);
  // Written after the defaults, so that these two values stand; in the other order
  // CardReaderDefaults could replace them.
  reader.SetInt("CARD_MODE", 1);
  reader.SetInt("UIDCODE", 12345);
  GenericReaderAdvancedDialog(reader);
});
const Screenshot kGenericScale("device-generic-scale", [] {
  DriverInfo scale = NewDeviceRecord(0x04010001, 0x04010001, 1);
  scale.SetText("NAME", "Counter scale");
  GenericScaleDefaults(scale);
  GenericScaleDialog(scale);
});
const Screenshot kBizerbaScale("device-bizerba-scale", [] {
  DriverInfo scale = NewDeviceRecord(0x04010002, 0x04010002, 1);
  scale.SetText("NAME", "Labels");
  // No defaults function is called for this scale, so the name and this setting are all that is
  // added to the new record.
  scale.SetText("DIR", "scale");
  BizerbaScaleDialog(scale);
});
const Screenshot kMifare("device-mifare", [] {
  DriverInfo reader = NewDeviceRecord(0x02040002, 0x02040002, 1);
  // Opens on a record without even a name. The type number picks the dialog, so it must agree with
  // the one in the record.
  ConfigureDeviceSettings(0x02040002, reader);
});
const Screenshot kStrongRfid("device-strong-rfid", [] {
  DriverInfo reader = NewDeviceRecord(0x02040001, 0x02040001, 1);
  ConfigureDeviceSettings(0x02040001, reader);
});

namespace {

// Two areas of a small restaurant, with a fridge near its maximum and a cellar without limits.
void AddSensors() {
  // Areas come first because the sensors and the limit refer to them by areacode.
  sensorarea.Insert({.code = 1, .name = "Kitchen"});
  sensorarea.Insert({.code = 2, .name = "Wine cellar"});
  sensor.Insert({.code = 1, .name = "Fridge", .serial = 1201, .areacode = 1});
  // The one sensor with a state set, and also the one that receives no measure below.
  sensor.Insert({.code = 2, .name = "Freezer", .serial = 1202, .areacode = 1, .state = 1});
  sensor.Insert({.code = 3, .name = "Rack", .serial = 1301, .areacode = 2});
  // Limits belong to an area and a kind of measure, not to a sensor. Area 1 allows 0 to 10, so the
  // fridge's 9.6 is inside by 0.4; area 2 has no row, so the 14.2 there has no limit to be
  // compared with.
  arealimit.Insert({.areacode = 1, .type = kTemperatureMeasure, .min = 0, .max = 10});
  // Measures are addressed by serial number, not by code: 1201 is sensor 1 and 1301 is sensor 3.
  // The sensor rows must therefore be in the table already.
  ProcessSensorMeasure(kTemperatureMeasure, 1201, 9.6);
  ProcessSensorMeasure(kTemperatureMeasure, 1301, 14.2);
}

const Screenshot kAreasMonitoring("areas-monitoring", [] {
  AddSensors();
  ShowAreasMonitoring();
});
const Screenshot kControlAreas("control-areas", [] {
  AddSensors();
  ShowControlAreas();
});

}  // namespace
