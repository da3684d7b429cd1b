// The windows of the printers.

#include <memory>

#include "core/code_page.h"
#include "devices/driver_info.h"
#include "printing/printers/generic_printer.h"
#include "printing/printers/screen_printer.h"
#include "screenshot.h"

namespace {

// Two print jobs and one set of printer settings are written by hand for the printer windows.
// Receipt and ProductionTicket each build a job between a start and an end code, and the screen
// printer renders both before its window opens. KitchenPrinter supplies the settings that the
// other two dialogs show.
PrintJob Receipt() {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddDoubleCentredLine("Casa Gastrel");
  job.AddCentredLine("Rua das Flores 12, Porto");
  job.AddSeparatorLine(1);
  // The columns are lined up with spaces, so a changed name or amount needs its padding adjusted
  // to stay under this header.
  job.SetTableHeader("Qty Item                          Total");
  job.AddTableRow("  2 Caldo verde                    7.00");
  job.AddTableRow("  1 Bacalhau à Brás"_own + "               14.50");
  job.AddTableRow("  2 Vinho da casa                  6.00");
  job.EndTable();
  job.AddCodeByte(PrintJobCode::kEmphasis);
  // The total is typed and not summed: 7.00 + 14.50 + 6.00 = 27.50. It has to follow the rows
  // above, and the emphasis is switched off again right after it.
  job.AddDoubleRightLine("Total 27.50 €"_own);
  job.AddCodeByte(PrintJobCode::kEmphasisOff);
  job.AddCodeByte(PrintJobCode::kBarcode);
  job.AddText("0042731");
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCentredLine("Thank you");
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}

PrintJob ProductionTicket() {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddDoubleLine("Table 12");
  job.AddLine("Waiter: Ana      14:05");
  job.AddSeparatorLine(2);
  job.AddDoubleLine("2 Caldo verde");
  job.AddCodeByte(PrintJobCode::kUnderline);
  job.AddText("1 Bacalhau");
  // The underline ends before the line feed, so it covers this dish alone and not the note under
  // it.
  job.AddCodeByte(PrintJobCode::kUnderlineOff);
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddLine("  no onion");
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}

const Screenshot kScreenPrinter("screen-printer", [] {
  auto printer = std::make_shared<Device01010002>();
  printer->settings.SetText("NAME", "Paper");
  printer->Render(Receipt(), false);
  printer->Render(ProductionTicket(), false);
  printer->Select(0);
  ScreenPrinterWindow(*printer);
});

}  // namespace

namespace {

DriverInfo KitchenPrinter() {
  DriverInfo info;
  // The defaults go in first, so that the texts set after them are the ones that stay.
  GenericPrinterDefaults(info);
  info.SetText("NAME", "Kitchen");
  info.SetText("SPEC8", "0A");
  info.SetText("SPEC14", "1D564103");
  return info;
}

const Screenshot kGenericPrinter("generic-printer", [] {
  DriverInfo info = KitchenPrinter();
  GenericPrinterDialog(info);
});
const Screenshot kSpecialSequences("special-sequences", [] {
  DriverInfo info = KitchenPrinter();
  SpecialSequencesDialog(info);
});

}  // namespace
