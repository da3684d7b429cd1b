/*
 * Builds one print job from the text, with a line feed after each line, and sends that same job to
 * each printer the table gives for its invoices from this terminal.
 */
#include "service/production/table_note.h"

#include "core/settings.h"
#include "core/text.h"
#include "printing/print_job.h"
#include "printing/request_origins.h"
#include "service/closing/document_printing.h"
#include "service/tables/mesa.h"

void PrintTableNote(const Mesa& table, std::string_view text) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (const std::string& line : SplitLines(text)) {
    job.AddText(line);
    job.AddCode(PrintJobCode::kLineFeed);
  }
  job.AddCode(PrintJobCode::kEndDocument);
  // A note goes where the table's invoices go.
  for (const int printer :
       table.DocumentPrinters(DocumentKind::kInvoice, POSTO, FindOriginForTerminal(false, POSTO))) {
    job.Send(printer, nullptr);
  }
}
