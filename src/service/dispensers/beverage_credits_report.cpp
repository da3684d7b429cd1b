// The report of the beverage dispensers' credits, printed at every clock-out and day close.

#include <optional>

#include "core/clock.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/beverage_credits.h"
#include "devices/device_config.h"
#include "devices/driver_type.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/devices.h"

// Returns whether a listed credit is below zero, not whether anything was printed. The epsilon
// keeps rounding remainders such as -0.0000005 from counting as negative.
bool PrintBeverageCredits() {
  constexpr double kCreditEpsilon = 0.000001;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddDoubleCentredLine(TranslateText("Beverage Credits\aLEN 20"));
  job.AddCode(PrintJobCode::kLineFeed);
  const DayAndTime now = GetNowSplit();
  job.AddLine(Format("%02d:%02d %s", now.time.hour, now.time.minute, DateToText(GetLogicDate())));
  bool negative = false;
  bool printed = false;
  std::optional<int> previous_device;
  bool configured = false;
  for (const BeverageCreditRow& row : gtrlbev) {
    // Starts a new heading whenever the device changes from the previous row. The optional starts
    // empty, so the first row counts as a change even for device 0.
    if (row.device != previous_device) {
      previous_device = row.device;
      const DriverInfo* machine =
          FindDeviceInfo(MakeInstanceId(kPrinterKind, static_cast<std::uint32_t>(row.device)));
      configured = machine != nullptr;
      if (machine) {
        job.AddCode(PrintJobCode::kLineFeed);
        job.AddLine(TranslateText("Device: %s", machine->GetText(kDeviceNameKey)));
      }
    }
    // Rows of a device that is no longer configured are neither printed nor counted towards the
    // result.
    if (!configured) continue;
    job.AddLine(TranslateText("    Class:%d Credits:%.0f", row.classe, row.qtd));
    printed = true;
    if (row.qtd < -kCreditEpsilon) negative = true;
  }
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kEndDocument);
  // The job already holds a title and a time, so it is sent only when at least one credit row was
  // added.
  if (printed) job.Send(GetSystemPrinter(), nullptr);
  return negative;
}
