#pragma once

// The driver types that the program knows, in the fixed order of its table, and the numbering of
// device instances. Each driver registers its own type in its file:
//
//   const DriverRegistration kRegistration{0x07010001, MakeDriver<Device07010001>,
//                                          {.settings = kDrawerSettings}};
//
// A row whose driver is not registered behaves as an unknown type.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "devices/driver_info.h"

class DeviceDriver;
struct DeviceSetting;

// Type codes: bits 31-24 the category, 23-16 the kind, 15-0 the type within the kind. An instance
// id keeps the category and kind and puts the instance number in bits 15-0.
inline constexpr std::uint32_t DeviceCategory(std::uint32_t code) { return code >> 24; }
inline constexpr std::uint32_t DeviceKindBits(std::uint32_t code) { return code & 0xffff0000u; }
inline constexpr std::uint32_t InstanceNumber(std::uint32_t id) { return id & 0xffffu; }
inline constexpr std::uint32_t MakeInstanceId(std::uint32_t code, std::uint32_t number) {
  return DeviceKindBits(code) | (number & 0xffffu);
}
// Codes up to this are list lines of the configuration screens, never instances.
inline constexpr std::uint32_t kHighestNonInstance = 0xffffff;
inline constexpr bool IsInstanceId(std::uint32_t code) { return code > kHighestNonInstance; }

inline constexpr std::uint32_t kCategoryOutput = 0x01;
inline constexpr std::uint32_t kCategoryReader = 0x02;
inline constexpr std::uint32_t kCategoryRadio = 0x03;  // The radio base stations.
inline constexpr std::uint32_t kCategoryPort = 0x06;
inline constexpr std::uint32_t kCategoryPayment = 0x0B;

inline constexpr std::uint32_t kPrinterKind = 0x01010000;
inline constexpr std::uint32_t kCustomerDisplayKind = 0x01020000;
inline constexpr std::uint32_t kSocketPortKind = 0x06060000;

inline constexpr std::uint32_t kGenericPrinterType = 0x01010001;
inline constexpr std::uint32_t kScreenPrinterType = 0x01010002;
inline constexpr std::uint32_t kLegalPrinterType = 0x01010003;
inline constexpr std::uint32_t kRequestScreenType = 0x01010004;
inline constexpr std::uint32_t kCoffeeMachineType = 0x01010005;
inline constexpr std::uint32_t kHwGroupAccessType = 0x01010007;
inline constexpr std::uint32_t kDimepAccessType = 0x01010008;
inline constexpr std::uint32_t kDimepHwGroupAccessType = 0x01010009;
inline constexpr std::uint32_t kJarltechControllerType = 0x05010001;
inline constexpr std::uint32_t kBleepControllerType = 0x05010005;
inline constexpr std::uint32_t kRadioReceiverType = 0x03010001;
inline constexpr std::uint32_t kAntennaV2Type = 0x03010002;
inline constexpr std::uint32_t kParallelPortType = 0x06010001;
inline constexpr std::uint32_t kSerialPortType = 0x06020004;
inline constexpr std::uint32_t kBluetoothPortType = 0x06020006;
inline constexpr std::uint32_t kGenericFileType = 0x06030001;
inline constexpr std::uint32_t kNulPortType = 0x06050001;
inline constexpr std::uint32_t kSocketPortType = 0x06060001;
inline constexpr std::uint32_t kServerSocketPortType = 0x06060002;
inline constexpr std::uint32_t kGenericDrawerType = 0x07010001;
// The Legal Printer family whose start programs the operator's passcode.
inline constexpr int kLegalPrinterFamilyWithPasscode = 11;

// What a driver's file supplies for its type. All may be absent but `create`.
struct DriverFunctions {
  // Edits the instance's settings in a modal window. Without it, the settings form of `settings`
  // is shown when there is one, else the name dialog.
  std::function<void(DriverInfo&)> settings_dialog;
  // Adds the default settings of a new instance. Without it, those of `settings` are added.
  std::function<void(DriverInfo&)> defaults;
  // The keys of the settings form, in the order shown.
  std::span<const DeviceSetting> settings;
};

struct DriverType {
  std::uint32_t code = 0;
  std::string_view name;  // Translated wherever it is shown.
  std::uint32_t outputs = 0;
  std::uint32_t inputs = 0;   // 0: a port, or a device that needs none.
  std::uint32_t glyph = 0;    // Of the list glyph font, shown as "@%c%s".
  std::uint32_t highest = 0;  // Typed instance numbers stay below it.
  std::function<std::unique_ptr<DeviceDriver>()> create;  // Constructed, not started.
  DriverFunctions functions;

  bool has_dialog() const { return functions.settings_dialog || !functions.settings.empty(); }
};

template <typename Driver>
std::unique_ptr<DeviceDriver> MakeDriver() {
  return std::make_unique<Driver>();
}

// Registers a driver for one row of the table. A code that the table lacks is refused at start.
class DriverRegistration {
 public:
  DriverRegistration(std::uint32_t code, std::function<std::unique_ptr<DeviceDriver>()> create,
                     DriverFunctions functions = {});
};

// Replaces the driver of a row and gives back the row as it was; tests stand their own drivers in
// with it. Null `create` unregisters it.
DriverType ExchangeDriver(std::uint32_t code, std::function<std::unique_ptr<DeviceDriver>()> create,
                          DriverFunctions functions = {});

// The registered row of the code, or null.
const DriverType* FindDriverType(std::uint32_t code);
// The n-th registered row in table order, or null past the end.
const DriverType* DriverTypeAt(std::size_t n);
// Constructed, not started; null for a type without a driver.
std::unique_ptr<DeviceDriver> CreateDriver(std::uint32_t code);
// The highest instance number of the first row of the code's category and kind; 0 when none.
std::uint32_t MaxInstanceNumber(std::uint32_t code);

// Document receivers that take request data instead of a print job.
bool IsRequestDataDevice(std::uint32_t code);

// The display name, translated.
std::string DriverTypeName(std::uint32_t code);
// A line of a device list: the glyph of that number, then the text.
std::string GlyphLine(std::uint32_t glyph, std::string_view text);
