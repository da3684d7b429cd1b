/*
 * Keeps the alarm bits of the sensors in SensorAlarmState and announces a bit when it goes from
 * clear to set. SetSensorAlarmBits stores the new state and hands a newly set bit to
 * RaiseSensorAlarm, which settles the text, prints it when this terminal is the server and queues
 * a dialog where the terminal's setting asks for one. ClearSensorAlarmBits takes bits away, which
 * lets the same alarm be raised again later. Printing goes through a function that has to be
 * registered first.
 */
#include "devices/sensors/sensor_alarms.h"

#include "core/error_queue.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/sensors/measure_types.h"
#include "devices/sensors/sensor_measures.h"
#include "screen/font.h"
#include "tabledb/config_keys.h"

namespace {

constexpr std::size_t kLongestAlarmText = 127;
// The alarm ticket is as wide as thirty characters of the fixed font.
constexpr int kAlarmTicketColumns = 30;

// A local static is built on first use, so a registration made while the program's globals are
// still being set up finds it ready.
SensorAlarmPrinting& Printing() {
  static SensorAlarmPrinting printing;
  return printing;
}

std::string DefaultAlarmText(int type, SensorAlarmBit bit, int serial) {
  const std::string name = SensorBySerial(serial).name;
  switch (bit) {
    case SensorAlarmBit::kAboveMaximum:
    case SensorAlarmBit::kBelowMinimum: {
      const MeasureType* measure = MeasureTypeOf(type);
      return TranslateText("%s: out of limits measuring %s", name,
                           TranslateText(measure ? measure->name : ""));
    }
    case SensorAlarmBit::kNoData: return TranslateText("No data from Sensor: %s", name);
    case SensorAlarmBit::kBatteryLow: return TranslateText("Sensor %s: battery not OK", name);
  }
  return name;
}

void PrintAlarm(const std::string& text) {
  std::vector<int> printers;
  for (const ConfigKeyRow& row : gtrlsc01.Rows()) {
    if (row.tipo == "OPSNSP" && row.valor != 0) printers.push_back(row.codigo);
  }
  // Without a printer or a registered print function there is nothing to do, and calling an empty
  // std::function would throw.
  if (printers.empty() || !Printing().print) return;
  const Font font(FontSize::kFixed);
  const std::vector<std::string> lines =
      WrapTextLines(text, kAlarmTicketColumns * TextWidth(font, "M"), font);
  for (const int printer : printers) Printing().print(printer, lines);
}

}  // namespace

SensorAlarmPrintingRegistration::SensorAlarmPrintingRegistration(SensorAlarmPrinting printing) {
  Printing() = std::move(printing);
}

void RaiseSensorAlarm(int type, SensorAlarmBit bit, int serial, std::optional<std::string> text) {
  std::string shown = text ? std::move(*text) : DefaultAlarmText(type, bit, serial);
  // Cut before both uses, so the ticket and the dialog show the same text.
  if (shown.size() > kLongestAlarmText) shown.resize(kLongestAlarmText);
  if (IsServerTerminal()) PrintAlarm(shown);
  const std::optional<ConfigKeyRow> shows = gtrlsc01.FindByKey(POSTO, std::string("OPSNSW"));
  if (shows && shows->valor == 1) QueueErrorDialog(ErrorType::kHardware, shown);
}

void SetSensorAlarmBits(int type, int serial, int bits, std::optional<std::string> text) {
  SensorAlarmRow row = SensorAlarmState.FindByKey(type, serial)
                           .value_or(SensorAlarmRow{.Type = type, .SensorID = serial});
  const int before = row.State;
  row.State |= bits;
  static_cast<void>(SensorAlarmState.InsertOrUpdate(row));
  // State 4 with bits 12 becomes 12, and 8 is the new bit that is raised; bits 4 on state 4 stop
  // here.
  if (row.State == before || bits == 0) return;
  // The lowest bit that is new names the alarm.
  const int raised = (row.State & ~before) & -(row.State & ~before);
  RaiseSensorAlarm(type, static_cast<SensorAlarmBit>(raised), serial, std::move(text));
}

void ClearSensorAlarmBits(int type, int serial, int bits) {
  SensorAlarmRow row = SensorAlarmState.FindByKey(type, serial)
                           .value_or(SensorAlarmRow{.Type = type, .SensorID = serial});
  row.State &= ~bits;
  static_cast<void>(SensorAlarmState.InsertOrUpdate(row));
}
