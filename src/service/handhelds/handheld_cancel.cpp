// A cancellation from a hand-held.

#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/printing_zones.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/handheld_operation.h"
#include "service/tables/mesa.h"

namespace {

// Waste is what a cancellation counts unless its aux says without.
constexpr int kWithoutWaste = 1;

// Tells the printers of the table's area that a hand-held asked to cancel what was not there.
void PrintInvalidCancellation(const Mesa& table, int employee) {
  const PaperLanguage paper;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCode(PrintJobCode::kEmphasis);
  job.AddDoubleCentred(TranslateText("CANCELATION\aLEN C20"));
  for (const PrintJobCode code : {PrintJobCode::kEmphasisOff, PrintJobCode::kLineFeed,
                                  PrintJobCode::kEmphasisOff, PrintJobCode::kEmphasis}) {
    job.AddCode(code);
  }
  job.AddDoubleCentred(TranslateText("INVALID\aLEN C20"));
  for (const PrintJobCode code :
       {PrintJobCode::kEmphasisOff, PrintJobCode::kLineFeed, PrintJobCode::kEmphasisOff,
        PrintJobCode::kLineFeed, PrintJobCode::kLineFeed}) {
    job.AddCode(code);
  }
  job.AddCentredLine(
      TranslateText("Employee: %s\aLEN 20", gtrlmemp.RowOrEmpty(employee).internal_name));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCentredLine(TranslateText("Table %d\aLEN 20", table.number()));
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kEndDocument);
  for (const int printer : ZonePrinters(table.area(), kDocumentZone)) job.Send(printer, nullptr);
}

}  // namespace

void HandheldCancelRequest(Mesa& table, const RadioRequest& request, std::vector<RadioPair> items,
                           int employee) {
  if (!gtrlmemp.ExistsByKey(employee)) return;
  const int number = table.number();
  if (!HandheldEmployeeMay(employee, AccessOption::kDeleteRequests) ||
      (table.state.subtotal_printed &&
       !HandheldEmployeeMay(employee, AccessOption::kDeleteWithSubtotalPrinted))) {
    RefuseHandheld("Cannot cancel   requests.\aCOM");
    return;
  }
  Mesa* held = HoldForHandheld(table);
  if (held == nullptr) return;
  ListaDetalhe lines;
  // An item of no product cancels nothing and is refused, as one not on the table is.
  int result = HandheldItemsToLines(std::move(items), lines, employee, *held);
  if (result == 0) {
    result = held->CancelLines(lines, employee, HandheldOrigin(request),
                               request.aux != kWithoutWaste, kHandheldDevice, "");
    held = FindMesa(number);
    if (held == nullptr) return;
  }
  if (result == kCancellationNotStored) {
    // The table is as it was stored; nothing of the cancellation was wrong on it.
    held->Unlock(false);
    TellHandheldNotStored();
    return;
  }
  held->Unlock(true);
  if (result == 0) {
    InformHandheld("  Cancelation      executed.\aCOM");
  } else {
    RefuseHandheld("Cancelation err:Art. not reqstd\aCOM");
    PrintInvalidCancellation(*held, employee);
  }
}
