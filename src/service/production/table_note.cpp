#include "service/production/table_note.h"

#include "core/settings.h"
#include "core/text.h"
#include "printing/print_job.h"
#include "printing/printing_zones.h"
#include "printing/request_origins.h"
#include "service/system_printer.h"
#include "service/tables/mesa.h"

void PrintTableNote(const Mesa& table, std::string_view text) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (const std::string& line : SplitLines(text)) {
    job.AddText(line);
    job.AddCode(PrintJobCode::kLineFeed);
  }
  job.AddCode(PrintJobCode::kEndDocument);
  const int origin = FindOriginForTerminal(false, POSTO);
  std::vector<int> printers = ZonePrinters(AreaOriginKey(table.area(), origin), kDocumentZone);
  if (printers.empty()) printers.push_back(GetSystemPrinter());
  for (const int printer : printers) job.Send(printer, nullptr);
}
