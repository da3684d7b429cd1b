/*
 * Sends one request to the printers and request-data devices of its zones. SendRequestToProduction
 * prepares the lines, expands macros, fills the print record and hands them to a ProductionSend,
 * which walks the zones and their printers. Depending on the grouping mode a ticket leaves at once
 * through PrintTicket, or grows in a map by printer until PrintJoinedTickets sends it after the
 * last zone. All tickets share one record, whose value fields are rewritten between header and
 * footer, so the order of those calls matters. The card line counter starts from the table's state
 * and is written back at the end.
 */
#include "service/production/production_tickets.h"

#include <algorithm>
#include <map>

#include "core/clock.h"
#include "core/country.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "network/document_counters.h"
#include "printing/current_date_time.h"
#include "printing/document_layout.h"
#include "printing/document_print_record.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/printing_zones.h"
#include "printing/production_planning.h"
#include "printing/request_origins.h"
#include "service/lines/production_macros.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/people.h"

namespace {

// The counter of the request numbers, one a series.
constexpr int kRequestCounter = 30;
constexpr int kHighestJoinedPrinter = 99;
constexpr std::size_t kMostRecordText = 31;
constexpr std::size_t kMostNoteText = 127;

std::string Cut(std::string_view text, std::size_t size) {
  return std::string(text.substr(0, std::min(text.size(), size)));
}

std::optional<ProductRow> Product(int code) { return gtrlmart.FindByKey(code); }

// The `max` guards the division against a record without people: 30 for 4 people gives 7.5 each,
// and for 0 people 30.
void SetValueFields(DocumentPrintRecord& record, double value, double price_factor) {
  record.total_text = Format("%12s", FormatMoney(value));
  record.other_total_text = Format("%12s", FormatMoneyOtherCurrencyDefault(value));
  record.converted_total_text = Format("%12.2f", value * price_factor);
  record.total_per_person_text = Format("%12s", FormatMoney(value / std::max(1, record.people)));
}

void ClearValueFields(DocumentPrintRecord& record) {
  record.total_text.clear();
  record.other_total_text.clear();
  record.converted_total_text.clear();
  record.total_per_person_text.clear();
}

// Production tickets show no values where the country wants none.
void ApplyCountryRule(DocumentPrintRecord& record) {
  // Called before the header, before the footer and again before a print job is sent, because
  // SetValueFields may have filled the fields anew in between.
  if (HasCountryFeature(CountryFeature::kPortugueseRules)) ClearValueFields(record);
}

const DriverInfo* PrinterInfo(int printer) { return FindDeviceInfo(PrinterInstance(printer)); }

// A printer without device information answers false here and in IsCardPrinter, so an unregistered
// request passes it by.
bool IsRequestDataPrinter(int printer) {
  const DriverInfo* info = PrinterInfo(printer);
  return info && IsRequestDataDevice(info->GetTypeCode());
}

bool IsCardPrinter(int printer) {
  const DriverInfo* info = PrinterInfo(printer);
  return info && info->GetInt("IMPCARD") != 0;
}

double ValueOf(const std::vector<LinhaDetalhe>& lines) {
  double value = 0;
  for (const LinhaDetalhe& line : lines) value += line.NetValueWithAddons();
  return value;
}

// A line waiting for the joined ticket of a printer. It keeps the layout types of the zone that
// queued it, because zones sharing a printer may use different ones.
struct JoinEntry {
  int line = 0;  // Index into the production copy.
  int line_type = 1;
  int addon_type = 1;
  int printer = 0;
  int zone = 0;
  bool secondary = false;
};

// One production send: its record, the zone lists and the joined tickets of printers 0 to 99.
class ProductionSend {
 public:
  // Keeps references to the table and the record, so both must outlive the object; the record is
  // modified by each ticket.
  ProductionSend(Mesa& table, int kind, double price_factor, DocumentPrintRecord& record)
      : table_(table), kind_(kind), price_factor_(price_factor), record_(record) {}

  void Run(const ListaDetalhe& copy, int key, double table_total);

 private:
  // Returns copies, so sorting them for a ticket leaves the indexes in the zone lists valid.
  std::vector<LinhaDetalhe> Lines(const std::vector<int>& indexes) const {
    std::vector<LinhaDetalhe> lines;
    lines.reserve(indexes.size());
    for (const int index : indexes) lines.push_back(copy_->lines[index]);
    return lines;
  }
  // A null pointer is how the ticket methods learn that the printer is not a card printer;
  // otherwise they read and advance the shared counter through it.
  int* Card(bool card) { return card ? &card_counter_ : nullptr; }

  void SendZoneToPrinters(int zone, int key);
  void BuildZoneTickets(int mode, int request_type, int printer, int zone, bool secondary,
                        int secondary_type, int addon_type);
  void AddSecondaryLines(const std::vector<int>& ticket_lines, int secondary_type,
                         RequestJob& ticket, int* card);
  void AddTicketHeader(RequestJob& ticket, int key, int* card);
  void AddTicketFooter(RequestJob& ticket, int key, int* card);
  void PrintTicket(const std::vector<LinhaDetalhe>& lines, const std::vector<int>* indexes,
                   int request_type, int printer, int key, bool secondary, int secondary_type,
                   int addon_type, bool per_product);
  RequestJob& JoinedTicket(int printer, bool card);
  void PrintJoinedTickets();

  Mesa& table_;
  int kind_;
  double price_factor_;
  DocumentPrintRecord& record_;
  // Borrowed from Run's argument; the zone lists and join entries are indexes into it.
  const ListaDetalhe* copy_ = nullptr;
  ZoneLists lists_;
  double table_total_ = 0;
  // Lines already on the table's card, header included. One counter serves all card printers of
  // the send.
  int card_counter_ = 0;
  std::optional<DeliveryOrderRow> delivery_;
  // Ordered by printer number, which is also the order in which the joined tickets are sent.
  std::map<int, RequestJob> joined_;
  // Value of the lines each printer receives through its own zones, added up over those zones for
  // the footer of the joined ticket. Lines shown only as secondary are not counted.
  std::array<double, kHighestJoinedPrinter + 1> printer_totals_{};
  std::vector<JoinEntry> joins_;
  std::vector<JoinEntry> secondary_joins_;
};

void ProductionSend::Run(const ListaDetalhe& copy, int key, double table_total) {
  copy_ = &copy;
  table_total_ = table_total;
  // Continues from what earlier requests left on the card; AddTicketHeader feeds past that many
  // lines.
  card_counter_ = table_.state.request_count;
  if (table_.AreaFlags().Has(AreaOption::kDeliveryArea)) {
    delivery_ = gtrldlvr.FindByKey(table_.opening.process);
  }
  lists_ = DistributeLinesToZones(copy);
  const bool unregistered = kind_ == static_cast<int>(RequestKind::kUnregistered);
  for (int zone = 0; zone < kProductionZones; ++zone) {
    std::vector<int>& lines = lists_.zones[zone];
    // Each zone list contains all the macro headers, so a list no longer than their count has no
    // line of its own. With 2 headers, a list of 2 is skipped and a list of 3 is sent. An
    // unregistered request goes on even with an empty zone, so that its request-data devices still
    // get a message where the grouping mode makes a ticket.
    if (static_cast<int>(lines.size()) <= lists_.macro_headers && !unregistered) continue;
    // A header in last place has no line after it to introduce, so it is taken off.
    if (!lines.empty() && IsMacroHeaderLine(copy.lines[lines.back()], true)) lines.pop_back();
    SendZoneToPrinters(zone, key);
  }
  PrintJoinedTickets();
  // Must follow PrintJoinedTickets, which can still advance the counter.
  table_.state.request_count = card_counter_;
}

// Here `key` identifies the area and origin and selects the printers; the template key that the
// ticket methods receive is worked out later in BuildZoneTickets.
void ProductionSend::SendZoneToPrinters(int zone, int key) {
  const int grouping = GetZoneSetting(ZoneSetting::kGrouping, zone);
  const int request_type = GetZoneSetting(ZoneSetting::kRequestType, zone);
  const bool secondary = GetZoneSetting(ZoneSetting::kSecondary, zone) != 0;
  const int secondary_type = GetZoneSetting(ZoneSetting::kSecondaryType, zone);
  const int addon_type = GetZoneSetting(ZoneSetting::kAddOnType, zone);
  for (const int row_printer : ZonePrinters(key, zone)) {
    // Every later step, from the printer's own settings to the joined ticket, uses the redirected
    // number. A result of 0 means no printer.
    const int printer = ResolvePrinterRedirection(row_printer);
    if (printer == 0) continue;
    if (kind_ == static_cast<int>(RequestKind::kUnregistered) && !IsRequestDataPrinter(printer)) {
      continue;
    }
    const int printer_key = PrinterSettingKey(key, printer, zone);
    const int own_grouping = GetZoneSetting(ZoneSetting::kPrinterGrouping, printer_key);
    const int own_type = GetZoneSetting(ZoneSetting::kPrinterRequestType, printer_key);
    // A printer's own setting wins and 0 falls back to the zone's: with a zone grouping of 3, a
    // printer set to 2 uses 2 and one set to 0 uses 3.
    BuildZoneTickets(own_grouping != 0 ? own_grouping : grouping,
                     own_type != 0 ? own_type : request_type, printer, zone, secondary,
                     secondary_type, addon_type);
  }
}

// Builds and sends a single ticket. `indexes` are the positions of `lines` in the production copy
// and are needed to leave those lines out of the secondary ones; null means no secondary lines.
void ProductionSend::PrintTicket(const std::vector<LinhaDetalhe>& lines,
                                 const std::vector<int>* indexes, int request_type, int printer,
                                 int key, bool secondary, int secondary_type, int addon_type,
                                 bool per_product) {
  const bool card = IsCardPrinter(printer);
  RequestJob ticket;
  // A per-product ticket has its values blank in the header and filled for the footer, while the
  // other tickets have them in both. Moving either SetValueFields call past its neighbour would
  // change what the template prints.
  if (per_product) ClearValueFields(record_);
  // One record holds one item code, so the last line's is used, or 0 for a ticket without lines.
  record_.item_code = lines.empty() ? 0 : lines.back().order_code;
  if (!per_product) SetValueFields(record_, ValueOf(lines), price_factor_);
  AddTicketHeader(ticket, key, Card(card));
  AddTicketLines(lines, ticket, request_type, addon_type, Card(card), kind_, table_total_);
  if (secondary && indexes) AddSecondaryLines(*indexes, secondary_type, ticket, Card(card));
  if (per_product) SetValueFields(record_, ValueOf(lines), price_factor_);
  AddTicketFooter(ticket, key, Card(card));
  ticket.Send(printer, record_);
}

void ProductionSend::BuildZoneTickets(int mode, int request_type, int printer, int zone,
                                      bool secondary, int secondary_type, int addon_type) {
  const std::optional<DocumentLayout> layout =
      FindDocumentLayout(LayoutType::kRequest, request_type);
  // Falls back to template index 0 when the request type has no layout.
  const int key = TemplateKey(kRequestTemplate, layout ? layout->template_index : 0);
  const std::vector<int>& indexes = lists_.zones[zone];
  const auto grouping = static_cast<ZoneGrouping>(mode);

  // The blocks are not exclusive. kIndividualGrouped runs this one and the grouped one, and
  // kPerProductGrouped runs the per-product one and the grouped one, so these modes print single
  // tickets first and then one for the whole zone.
  if (grouping == ZoneGrouping::kIndividual || grouping == ZoneGrouping::kIndividualGrouped) {
    for (const int index : indexes) {
      LinhaDetalhe line = copy_->lines[index];
      const std::optional<ProductRow> product = Product(line.product_code);
      ListaDetalhe pieces;
      // A line that is itself an add-on product stays whole and gives one ticket, whatever its
      // quantity.
      if (product && product->product_type == ProductType::kAddOn) {
        pieces.lines.push_back(std::move(line));
      } else {
        line.SplitQuantity(pieces, 1);
      }
      for (const LinhaDetalhe& piece : pieces.lines) {
        PrintTicket({piece}, nullptr, request_type, printer, key, false, secondary_type, addon_type,
                    false);
      }
    }
  }
  if (grouping == ZoneGrouping::kPerProduct || grouping == ZoneGrouping::kPerProductGrouped) {
    for (const int index : indexes) {
      const std::vector<int> alone = {index};
      PrintTicket({copy_->lines[index]}, &alone, request_type, printer, key, secondary,
                  secondary_type, addon_type, true);
    }
  }
  if (grouping == ZoneGrouping::kGrouped || grouping == ZoneGrouping::kIndividualGrouped ||
      grouping == ZoneGrouping::kPerProductGrouped) {
    PrintTicket(Lines(indexes), &indexes, request_type, printer, key, secondary, secondary_type,
                addon_type, false);
  }
  // The range check protects the index into `printer_totals_`. In these two modes a printer above
  // 99 gets no ticket.
  if ((grouping == ZoneGrouping::kZoneGrouping || grouping == ZoneGrouping::kJoinAll) &&
      printer >= 0 && printer <= kHighestJoinedPrinter) {
    // Adds to what earlier zones brought: zones worth 10 and 5 on the same printer give a footer
    // total of 15.
    for (const int index : indexes)
      printer_totals_[printer] += copy_->lines[index].NetValueWithAddons();
    const bool card = IsCardPrinter(printer);
    RequestJob& ticket = JoinedTicket(printer, card);
    // Zone grouping lays its lines out now, zone after zone, while kJoinAll only queues them so
    // that they can be sorted across zones. If a printer has both, the queued lines come below.
    if (grouping == ZoneGrouping::kZoneGrouping) {
      AddTicketLines(Lines(indexes), ticket, request_type, addon_type, Card(card), kind_,
                     table_total_);
      if (secondary && !indexes.empty()) {
        AddSecondaryLines(indexes, secondary_type, ticket, Card(card));
      }
      return;
    }
    for (const int index : indexes) {
      joins_.push_back({index, request_type, addon_type, printer, zone, false});
    }
    if (!secondary || indexes.empty()) return;
    for (const int index : lists_.secondary) {
      if (std::ranges::find(indexes, index) != indexes.end()) continue;
      // Several zones may share a printer, and each would queue the same secondary line; the first
      // one to do so wins.
      const bool queued = std::ranges::any_of(secondary_joins_, [&](const JoinEntry& entry) {
        return entry.line == index && entry.printer == printer;
      });
      if (!queued) {
        secondary_joins_.push_back({index, secondary_type, secondary_type, printer, zone, true});
      }
    }
  }
}

// Opens the ticket with its header when the first zone reaches the printer and returns the same
// ticket afterwards. Template index 0 is used for the header, and for the footer in
// PrintJoinedTickets, whatever layouts the zones have.
RequestJob& ProductionSend::JoinedTicket(int printer, bool card) {
  const auto found = joined_.find(printer);
  if (found != joined_.end()) return found->second;
  RequestJob& ticket = joined_[printer];
  // Later zones may still add to the printer's total, so it cannot be shown in the header.
  record_.total_text.clear();
  record_.other_total_text.clear();
  AddTicketHeader(ticket, TemplateKey(kRequestTemplate, 0), Card(card));
  return ticket;
}

void ProductionSend::PrintJoinedTickets() {
  std::vector<JoinEntry> entries = joins_;
  // A line queued as secondary may have been joined as a main line by a later zone. If a printer
  // serves zones 1 and 2, zone 1 queues a line of zone 2 as secondary, and zone 2 then joins it
  // itself; only the main entry is kept.
  for (const JoinEntry& entry : secondary_joins_) {
    const bool joined = std::ranges::any_of(joins_, [&](const JoinEntry& join) {
      return join.line == entry.line && join.printer == entry.printer;
    });
    if (!joined) entries.push_back(entry);
  }
  std::ranges::stable_sort(entries, [&](const JoinEntry& a, const JoinEntry& b) {
    const int order_a = PrintSortOrder(copy_->lines[a.line].product_code);
    const int order_b = PrintSortOrder(copy_->lines[b.line].product_code);
    if (order_a != order_b) return order_a < order_b;
    // Within one sort order the lines follow their order in the production copy, which mixes the
    // zones.
    return a.line < b.line;
  });
  for (auto& [printer, ticket] : joined_) {
    // Without device information there is nothing to send to, and the ticket is dropped.
    if (!PrinterInfo(printer)) continue;
    const bool card = IsCardPrinter(printer);
    std::optional<int> macro_zone;
    std::optional<int> previous_order;
    for (const JoinEntry& entry : entries) {
      if (entry.printer != printer) continue;
      const LinhaDetalhe& line = copy_->lines[entry.line];
      if (IsMacroHeaderLine(line, true)) {
        // Headers are queued by each zone, so a printer serving several zones would repeat them.
        // The zone of the first header met is remembered, and headers from other zones are passed
        // over.
        if (!macro_zone) macro_zone = entry.zone;
        if (*macro_zone != entry.zone) continue;
      }
      const int order = PrintSortOrder(line.product_code);
      // Separates groups of different sort order and puts none before the first: orders 1, 1, 2
      // give one separator, above the third line.
      if (previous_order && *previous_order != order) ticket.job.AddSeparatorLine(1);
      previous_order = order;
      AddTicketLines({line}, ticket, entry.line_type, entry.addon_type, Card(card), kind_,
                     table_total_);
    }
    if (card) {
      ticket.job.AddCode(PrintJobCode::kEndDocument);
    } else {
      // The shared record still holds the values of whichever ticket used it last, so they are
      // replaced by this printer's total before the footer.
      SetValueFields(record_, printer_totals_[printer], price_factor_);
      AddTicketFooter(ticket, TemplateKey(kRequestTemplate, 0), nullptr);
    }
    ticket.Send(printer, record_);
  }
  // The join lists and printer totals are not reset, so an object serves a single Run.
  joined_.clear();
}

// Adds the lines of all secondary zones that are not on the ticket already. The zone's secondary
// type is used as the layout for both the lines and their add-ons.
void ProductionSend::AddSecondaryLines(const std::vector<int>& ticket_lines, int secondary_type,
                                       RequestJob& ticket, int* card) {
  std::vector<int> others;
  for (const int index : lists_.secondary) {
    if (std::ranges::find(ticket_lines, index) == ticket_lines.end()) others.push_back(index);
  }
  AddTicketLines(Lines(others), ticket, secondary_type, secondary_type, card, kind_, 0);
}

void ProductionSend::AddTicketHeader(RequestJob& ticket, int key, int* card) {
  PrintJob& job = ticket.job;
  job.AddCode(PrintJobCode::kStartDocument);
  if (card) {
    job.AddCode(PrintJobCode::kBell);
    // The card already carries printed lines, so no new header is printed: a count of 7 feeds 7
    // lines and printing goes on below them.
    if (*card > 0) {
      for (int i = 0; i < *card; ++i) job.AddCode(PrintJobCode::kLineFeed);
      return;
    }
  }
  ApplyCountryRule(record_);
  job.settings.process_number = record_.process_number;
  const bool cancellation = IsCancellationKind(kind_);
  if (cancellation) job.AddCode(PrintJobCode::kEmphasis);
  PrintTemplateSection(job, key, TemplateSection::kHeader, record_);
  if (cancellation) {
    job.AddDoubleCentred(TranslateText("CANCELATION\aLEN C20"));
    job.AddCode(PrintJobCode::kEmphasisOff);
    job.AddCode(PrintJobCode::kLineFeed);
    job.AddCode(PrintJobCode::kEmphasisOff);
    job.AddCode(PrintJobCode::kLineFeed);
  }
  if (delivery_ && !StrTrim(delivery_->obsp).empty()) job.AddLine(StrTrim(delivery_->obsp));
  // Taken after the header and delivery note, so that the count includes them and the next ticket
  // feeds past them as well.
  if (card) *card = job.BodyLineCount();
}

void ProductionSend::AddTicketFooter(RequestJob& ticket, int key, int* card) {
  PrintJob& job = ticket.job;
  ApplyCountryRule(record_);
  // A card ends without a footer, so the next request can continue right under the last line; the
  // counter would not account for footer lines.
  if (card) {
    job.AddCode(PrintJobCode::kEndDocument);
    return;
  }
  const bool cancellation = IsCancellationKind(kind_);
  if (cancellation) job.AddCode(PrintJobCode::kEmphasis);
  PrintTemplateSection(job, key, TemplateSection::kFooter, record_);
  if (cancellation) job.AddCode(PrintJobCode::kEmphasisOff);
  if (const std::optional<CardSeriesRow> series = table_.FindCardSeries()) {
    if (!StrTrim(series->obsreq).empty()) job.AddLine(StrTrim(series->obsreq));
  }
  if (delivery_) {
    job.AddCode(PrintJobCode::kLineFeed);
    if (!StrTrim(delivery_->obsp).empty()) job.AddLine(StrTrim(delivery_->obsp));
    // A delivery whose client is not found still prints its note, without an address.
    if (const std::optional<ClientRow> client = gtrlmcli.FindByKey(delivery_->ccli)) {
      job.AddLine(StrTrim(client->address));
      job.AddLine(StrTrim(client->city));
      job.AddLine(Format("%s %s", StrTrim(client->postal_code), StrTrim(client->phone)));
      if (!StrTrim(client->address_obs).empty()) job.AddLine(StrTrim(client->address_obs));
    }
  }
  job.AddCode(PrintJobCode::kEndDocument);
}

// Overwrites the fields a send knows and leaves the others, so values from a caller's record
// survive, such as the client fields when no client is found.
void FillRecord(DocumentPrintRecord& record, const Mesa& table, int employee, int origin, int kind,
                int earliest_expiry, std::string_view note) {
  const CurrentDateTime& now = CurrentDate();
  const bool unregistered = kind == static_cast<int>(RequestKind::kUnregistered);
  record.date_time = now.date_time;
  // A ticket whose number the server could not store goes out all the same, unnumbered as an
  // unregistered one: the kitchen must still see the order.
  const std::optional<std::int64_t> number =
      unregistered ? std::nullopt : GetCounterForCurrentSeries(kRequestCounter, 1);
  record.number = number ? Format("%d", *number) : "0";
  record.document_type = Cut(TranslateText(IsCancellationKind(kind) ? "CANCELATION\acontrol data"
                                                                    : "REQUEST\acontrol data"),
                             kMostRecordText);
  record.employee_code = employee;
  record.table_number = table.number();
  record.table_name = Cut(table.DisplayName(), kMostRecordText);
  const int client = table.opening.client_code;
  if (!unregistered && client != 0 && client != kNoClient) {
    if (const std::optional<ClientRow> row = gtrlmcli.FindByKey(client)) {
      record.client_number = client;
      record.client_name = Cut(StrTrim(row->name), 30);
      record.client_tax_number = Cut(StrTrim(row->tax_number), 20);
      record.client_address = Cut(StrTrim(row->address), 35);
    }
  }
  record.area_description = Cut(StrTrim(table.Area().description), kMostRecordText);
  // At least one person is recorded for a table without a count, which keeps the value per person
  // meaningful.
  record.people = unregistered || table.opening.persons == 0 ? 1 : table.opening.persons;
  // An unregistered request gets a made-up number that is zero or negative, so it cannot match a
  // positive process number. The mask keeps 31 bits, which fit an int: a counter of 0x80000005
  // gives 5 and then -5.
  record.process_number =
      unregistered ? -static_cast<int>(HighResCounterCoarse() & 0x7fffffff) : table.opening.process;
  record.business_day = GetLogicDate();
  record.store = GetStoreNumber();
  record.origin = origin;
  record.terminal = POSTO;
  // Points into the table, so the record must not be used after the table is gone.
  record.opening = &table.opening;
  // Other kinds leave the field as the caller's record had it.
  if (kind == static_cast<int>(RequestKind::kRequest)) record.time_of_day = earliest_expiry;
  record.note = Cut(note, kMostNoteText);
}

}  // namespace

// The fixed part is 64 bytes, four words of 4 and the name of 48, as kRequestDataHeaderSize says;
// the packed lines start right after it.
Bytes RequestDataMessage(const DocumentPrintRecord& record, const RequestJob& ticket) {
  ByteWriter out;
  out.U32(kRequestDataMessage);
  out.I32(record.table_number);
  out.I32(record.process_number);
  out.I32(ticket.kind);
  out.FixedText(record.table_name, kRequestDataNameSize);
  if (!ticket.lines.Serialize(out)) {
    // A ticket holds single lines without add-ons, which always pack; an empty list stands in.
    static_cast<void>(ListaDetalhe().Serialize(out));
  }
  return out.Take();
}

// A request-data device gets the stored lines and the print job is ignored, which is why
// AddTicketLines fills both. For a printer the country rule blanks the value fields in the
// caller's record, not in a copy.
void RequestJob::Send(int printer, DocumentPrintRecord& record) {
  if (IsRequestDataPrinter(printer)) {
    SendDeviceMessage(PrinterInstance(printer), RequestDataMessage(record, *this));
    return;
  }
  ApplyCountryRule(record);
  job.Send(printer, &record);
}

void SendRequestToProduction(Mesa& table, ListaDetalhe& lines, int employee, int origin, int kind,
                             double price_factor, bool unregistered,
                             const DocumentPrintRecord* record, std::string_view note) {
  // An unregistered request goes on without lines, so that request-data devices can be told that
  // nothing is left.
  if (lines.empty() && !unregistered) return;
  const PaperLanguage paper;
  if (unregistered) kind = static_cast<int>(RequestKind::kUnregistered);
  const AreaRow area = table.Area();
  // A caller's record brings its own planning time, from which the expiries are counted; otherwise
  // they count from now.
  const int expiry_base = record ? record->production : PlanningNow();

  ListaDetalhe copy;
  int earliest_expiry = 0;
  PrepareProductionLines(lines, copy, area.mloc_autf.Has(AreaOption::kDoNotGroupDetails),
                         &earliest_expiry, expiry_base);
  if (area.mloc_autf.Has(AreaOption::kRequestsWithAddOnsOnly) && !copy.HasLinesWithAddons()) {
    return;
  }
  // Must come before the origin is stored in the record and used for the key that selects the
  // printers.
  if (!FindRequestOrigin(origin)) origin = kOthersOrigin;
  // The value of the whole table, not of this request; it ends up as the sub-total on a card.
  const double table_total = table.lines.TotalValue();
  ListaDetalhe expanded;
  // Macros are expanded before the zones are worked out, so the zone indexes refer to `expanded`
  // and not to `copy`.
  ExpandMacros(expanded, copy, table.lines);
  // FillRecord reads the shared current date, so it has to be refreshed first.
  RefreshCurrentDateTime();

  // Tickets rewrite the record as they go, so they work on a copy and the caller's stays
  // unchanged.
  DocumentPrintRecord filled = record ? *record : DocumentPrintRecord{};
  FillRecord(filled, table, employee, origin, kind, earliest_expiry, note);
  ProductionSend send(table, kind, price_factor, filled);
  send.Run(expanded, AreaOriginKey(table.area(), origin), table_total);
}
