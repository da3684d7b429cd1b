/*
 * Tells the production printers which lines moved between two tables and records the move. The
 * moved lines are prepared in a copy and shared out among the production zones; each zone with
 * something to show gets one ticket per printer, with header and footer filled from a single
 * record built beforehand. The history entry comes last, from the lines as they were passed in.
 */
#include "service/production/transfer_notice.h"

#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/current_date_time.h"
#include "printing/document_print_record.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/printing_zones.h"
#include "service/production/production_tickets.h"
#include "service/production/request_history.h"
#include "service/tables/mesa.h"
#include "shop/store_number.h"

namespace {

constexpr std::size_t kMostNameCharacters = 31;
constexpr std::size_t kMostNoteCharacters = 127;

// The record keeps a pointer to source.opening, so `source` must outlive it. Names are cut to 31
// characters and the reason to 127.
DocumentPrintRecord TransferRecord(const Mesa& source, const Mesa& destination, int employee,
                                   int origin, std::string_view reason) {
  // CurrentDate() is read just below, so it is refreshed first; otherwise the ticket could carry
  // an earlier moment.
  RefreshCurrentDateTime();
  DocumentPrintRecord record;
  record.date_time = CurrentDate().date_time;
  record.business_day = CurrentDate().business_date;
  record.table_number = source.number();
  record.table_name = source.DisplayName().substr(0, kMostNameCharacters);
  record.other_table_number = destination.number();
  record.other_table_name = destination.DisplayName().substr(0, kMostNameCharacters);
  record.store = GetStoreNumber();
  record.origin = origin;
  record.terminal = POSTO;
  record.employee_code = employee;
  record.note = std::string(reason.substr(0, std::min(reason.size(), kMostNoteCharacters)));
  record.area_description = StrTrim(source.Area().description).substr(0, kMostNameCharacters);
  record.opening = &source.opening;
  return record;
}

}  // namespace

void SendTableTransferToProduction(const Mesa& source, const Mesa& destination, int employee,
                                   int origin, std::string_view reason) {
  const DocumentPrintRecord record = TransferRecord(source, destination, employee, origin, reason);
  ListaDetalhe copy;
  PrepareProductionLines(destination.lines, copy,
                         source.AreaFlags().Has(AreaOption::kDoNotGroupDetails), nullptr, 0);
  const ZoneLists lists = DistributeLinesToZones(copy);
  const int key = AreaOriginKey(source.area(), origin);
  const int template_key = TemplateKey(kTransferTemplate, 0);
  for (int zone = 0; zone < kProductionZones; ++zone) {
    const std::vector<int>& indexes = lists.zones[zone];
    // A zone's list counts the macro headers too, so with 2 headers a list of 2 has nothing to
    // prepare and is skipped, while a list of 3 is printed.
    if (static_cast<int>(indexes.size()) <= lists.macro_headers) continue;
    std::vector<LinhaDetalhe> lines;
    for (const int index : indexes) lines.push_back(copy.lines[index]);
    const int zone_type = GetZoneSetting(ZoneSetting::kRequestType, zone);
    const int addon_type = GetZoneSetting(ZoneSetting::kAddOnType, zone);
    for (const int row_printer : ZonePrinters(key, zone)) {
      const int printer = ResolvePrinterRedirection(row_printer);
      if (printer == 0) continue;
      // A request type set for this printer in this zone wins; 0 means that none is set and the
      // zone's type applies. It is looked up under the printer reached after redirection.
      const int own_type =
          GetZoneSetting(ZoneSetting::kPrinterRequestType, PrinterSettingKey(key, printer, zone));
      RequestJob ticket;
      PrintJob& job = ticket.job;
      job.AddCode(PrintJobCode::kStartDocument);
      job.AddDoubleCentredLine(TranslateText("Transfer"));
      PrintTemplateSection(job, template_key, TemplateSection::kHeader, record);
      AddTicketLines(lines, ticket, own_type != 0 ? own_type : zone_type, addon_type, nullptr,
                     static_cast<int>(RequestKind::kUnregistered), 0);
      PrintTemplateSection(job, template_key, TemplateSection::kFooter, record);
      job.AddCode(PrintJobCode::kEndDocument);
      job.Send(printer, nullptr);
    }
  }
  RecordRequestHistory(source, static_cast<int>(AuxDocType::kTransfer), employee, origin,
                       destination.lines, &destination, reason);
}
