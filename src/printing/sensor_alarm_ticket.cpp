// A sensor's alarm printed on an alarm printer: its heading in double size, then its text.

#include "core/translation.h"
#include "devices/sensors/sensor_alarms.h"
#include "printing/print_job.h"

namespace {

void PrintSensorAlarm(int printer, const std::vector<std::string>& lines) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCode(PrintJobCode::kDoubleSize);
  job.AddText(TranslateText("Sensor error"));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kDoubleSizeOff);
  job.AddCode(PrintJobCode::kLineFeed);
  for (const std::string& line : lines) {
    job.AddText(line);
    job.AddCode(PrintJobCode::kLineFeed);
  }
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(printer, nullptr);
}

const SensorAlarmPrintingRegistration kRegistration{{.print = PrintSensorAlarm}};

}  // namespace
