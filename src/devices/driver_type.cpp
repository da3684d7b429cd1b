/*
 * Joins a fixed list of device types with the drivers that register for them. The constant rows
 * are copied into a table on first use, and each registration fills in the factory and functions
 * of its row. Lookups that lead to a driver skip rows without a factory, while names and instance
 * limits come from any row.
 */
#include "devices/driver_type.h"

#include <vector>

#include "core/log.h"
#include "core/translation.h"
#include "devices/device_driver.h"
#include "screen/icon.h"

namespace {

// Holds just the constant part of a type; DriverType also has std::function members, which a
// constexpr table cannot hold.
struct TypeRow {
  std::uint32_t code;
  std::string_view name;
  std::uint32_t outputs, inputs, glyph, highest;
};

// The row order and the names are those that stored configurations and translations know.
constexpr TypeRow kTypeRows[] = {
    {0x01010001, "Generic Printer", 3, 1, 0x46, 99},
    {0x01010002, "Screen Printer", 0, 0, 0x51, 99},
    {0x01010003, "Legal Printer", 2, 1, 0x46, 99},
    {0x01010004, "Request Screen", 0, 0, 0x51, 99},
    {0x01010005, "Coffee Machine", 0, 1, 0x51, 99},
    {0x01010007, "HW-Group Access Control Device", 1, 1, 0x51, 99},
    {0x01010008, "Dimep Access Control Device", 1, 1, 0x51, 99},
    {0x01010009, "Dimep/HW-Group Access Control", 1, 1, 0x51, 99},
    {0x01020001, "Generic Costumer Display", 0, 1, 0x47, 99},
    {0x01020002, "Internal Display", 0, 1, 0x47, 99},
    {0x01020003, "NCR 7460 Internal Display", 0, 1, 0x47, 99},
    {0x01020004, "Virtual Display", 0, 0, 0x47, 99},
    {0x01020005, "Velleman MML30G", 0, 1, 0x47, 99},
    {0x01020006, "Graphical Display", 0, 0, 0x47, 99},
    {0x02010001, "Magnetic Card Reader", 0, 1, 0x48, 99},
    {0x02020001, "Bar Code Reader", 0, 1, 0x49, 99},
    {0x02030001, "Led ID", 0, 1, 0x7D, 99},
    {0x02030002, "MS POS iButton", 0, 1, 0x48, 99},
    {0x02040001, "Strong RFID", 0, 1, 0x48, 99},
    {0x02040002, "Mifare RFID", 0, 1, 0x48, 99},
    {0x03010001, "Radio Terminal Receiver", 0, 1, 0x4A, 999},
    {0x03010002, "Antenna V2", 0, 1, 0x4A, 999},
    {0x03010003, "GS Transceiver", 0, 1, 0x4A, 999},
    {0x04010001, "Generic Scale", 0, 1, 0x4B, 999},
    {0x04010002, "Bizerba Scale", 0, 1, 0x4B, 999},
    {0x05010001, "Jarltech Series 8100", 8, 1, 0x4E, 99},
    {0x05010002, "POS PAR Microsystems", 3, 0, 0x4E, 99},
    {0x05010005, "Bleep TS650", 4, 1, 0x4E, 99},
    {0x05010006, "IBM SurePOS", 2, 1, 0x4E, 99},
    {0x06010001, "Parallel Port", 1, 0, 0x4C, 999},
    {0x06020004, "Serial Port", 1, 0, 0x4D, 999},
    {0x06020006, "Android Bluetooth Port", 1, 0, 0x4D, 999},
    {0x06030001, "Generic File", 1, 0, 0x53, 999},
    {0x06050001, "NUL Port", 1, 0, 0x54, 999},
    {0x06060001, "Socket Port", 1, 0, 0x2E, 999},
    {0x06060002, "Server Socket Port", 1, 0, 0x2E, 999},
    {0x07010001, "Generic Drawer", 0, 1, 0x4F, 999},
    {0x08010001, "ZyXEL omni.net Caller ID", 0, 1, 0x5A, 99},
    {0x08010002, "AVM Fritz!X PC", 0, 1, 0x5A, 99},
    {0x08010003, "Generic Caller ID", 0, 1, 0x5A, 99},
    {0x09010002, "Parallel Keypad", 0, 1, 0x7B, 99},
    {0x09010003, "Serial Keypad", 0, 1, 0x7B, 99},
    {0x0A010001, "Gastrel API", 0, 1, 0x62, 99},
    {0x0B010001, "Netpay", 0, 1, 0x51, 99},
    {0x0B020001, "ParaRede", 0, 1, 0x51, 99},
    {0x0B030001, "Ingenico", 0, 1, 0x51, 99},
    {0x0B040001, "GFI", 0, 1, 0x51, 99},
    {0x0B050001, "OCIUS", 0, 1, 0x51, 99},
    {0x0B060001, "CCV", 0, 1, 0x51, 99},
    {0x0B070001, "Ingenico (HSBC)", 0, 1, 0x51, 99},
    {0x0B080001, "Ingelink SVDI", 0, 1, 0x51, 99},
    {0x0B090001, "Ingenico Unicre", 0, 1, 0x51, 99},
    {0x0B100001, "Petrotec", 0, 1, 0x51, 99},
};

// Every row, registered or not, in table order. Built on first use, so that registrations made
// while the program's objects are constructed find it whatever their order.
std::vector<DriverType>& DriverTypeTable() {
  static std::vector<DriverType> table = [] {
    std::vector<DriverType> rows;
    for (const TypeRow& row : kTypeRows) {
      // `create` and `functions` start empty, which marks the type as unregistered until its
      // driver arrives.
      rows.push_back({row.code, row.name, row.outputs, row.inputs, row.glyph, row.highest});
    }
    return rows;
  }();
  // No row is added or removed after this, so pointers into the table stay valid for the rest of
  // the run; only a row's factory and functions change.
  return table;
}

DriverType* FindRow(std::uint32_t code) {
  for (DriverType& row : DriverTypeTable()) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace

DriverType ExchangeDriver(std::uint32_t code, std::function<std::unique_ptr<DeviceDriver>()> create,
                          DriverFunctions functions) {
  DriverType* row = FindRow(code);
  if (!row) {
    // An unknown code adds no row; the caller gets an empty DriverType with code 0.
    LogMessage(LogClass::kDevice, 1, "driver type %08X is not in the type table", code);
    return {};
  }
  // Copied before the row is overwritten, so that passing the old `create` and `functions` back in
  // restores it.
  DriverType old = *row;
  row->create = std::move(create);
  // Replaced even when the caller gave none, so the former driver's dialog and defaults never stay
  // with a new factory.
  row->functions = std::move(functions);
  return old;
}

DriverRegistration::DriverRegistration(std::uint32_t code,
                                       std::function<std::unique_ptr<DeviceDriver>()> create,
                                       DriverFunctions functions) {
  // The row's former content is dropped: if two registrations name one code, the later one wins.
  ExchangeDriver(code, std::move(create), std::move(functions));
}

const DriverType* FindDriverType(std::uint32_t code) {
  const DriverType* row = FindRow(code);
  // A type that is in the table but has no factory gives null, just like an unknown code.
  return row && row->create ? row : nullptr;
}

const DriverType* DriverTypeAt(std::size_t n) {
  for (const DriverType& row : DriverTypeTable()) {
    // The count drops only on registered rows, because the left test comes first. With the first
    // and third rows registered, n = 1 passes the first, skips the second and returns the third.
    // Positions therefore shift when a driver is registered or removed.
    if (row.create && n-- == 0) return &row;
  }
  return nullptr;
}

std::unique_ptr<DeviceDriver> CreateDriver(std::uint32_t code) {
  const DriverType* row = FindDriverType(code);
  return row ? row->create() : nullptr;
}

std::uint32_t MaxInstanceNumber(std::uint32_t code) {
  for (const DriverType& row : DriverTypeTable()) {
    // Only the upper 16 bits count, so a type code and an instance id both work: 0x03010002
    // matches the row of 0x03010001 and gives 999. The first row of a kind decides for the whole
    // kind.
    if (DeviceKindBits(row.code) == DeviceKindBits(code)) return row.highest;
  }
  return 0;
}

bool IsRequestDataDevice(std::uint32_t code) {
  // Needs a type code, never an instance id: instance 4 of a Generic Printer has the id
  // 0x01010004, which equals kRequestScreenType.
  return code == kRequestScreenType || code == kCoffeeMachineType || code == kHwGroupAccessType ||
         code == kDimepHwGroupAccessType;
}

std::string DriverTypeName(std::uint32_t code) {
  // Uses FindRow, so a type without a driver still has a name; only a code outside the table gives
  // an empty one.
  const DriverType* row = FindRow(code);
  return row ? TranslateText(row->name) : std::string();
}

std::string GlyphLine(std::uint32_t glyph, std::string_view text) {
  // Takes the table's glyph number, such as 0x46 for a printer, and maps it to an icon here, so
  // callers must not convert it first.
  return GlyphMark(IconOfGlyph(static_cast<int>(glyph))) + std::string(text);
}
