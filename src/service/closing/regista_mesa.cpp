// The server's side of a close: every part of the message becomes a document, and the table takes
// its final image, all in one transaction. A part that the writer refuses changes nothing: its
// lines stay on the table, which stays open on every terminal.

#include "service/closing/regista_mesa.h"

#include "core/log.h"
#include "core/money.h"
#include "core/text.h"
#include "network/refused_changes.h"
#include "printing/current_date_time.h"
#include "printing/print_job.h"
#include "service/closing/close_message.h"
#include "service/closing/document_printing.h"
#include "service/closing/document_writer.h"
#include "service/tables/automatic_products.h"
#include "service/tables/mesa.h"
#include "service/tables/simplified_invoice.h"
#include "service/tables/table_image.h"
#include "shop/area_options.h"
#include "shop/business_day.h"
#include "shop/document_types.h"
#include "shop/loyalty_points.h"
#include "shop/tax_numbers.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

// Raises the document-writing flag for its own lifetime, so every way out of the scope lowers it
// again. The destructor sets the flag to false without restoring an earlier value, so one object
// must not live inside the scope of another. Copying is deleted because the end of a copy would
// lower the flag too early.
class WriteInProgress {
 public:
  WriteInProgress() { SetDocumentWriteInProgress(true); }
  WriteInProgress(const WriteInProgress&) = delete;
  ~WriteInProgress() { SetDocumentWriteInProgress(false); }
};

// A detached record of the image, with the number and area that its opening names.
std::optional<Mesa> LoadPart(const Bytes& image) {
  // The image is read twice: Reset needs the number and area first, and these are known only once
  // the opening has been unpacked. The scratch record serves only to find them.
  Mesa scratch;
  scratch.Reset(0, 0, true);
  if (!scratch.LoadFromPacked(image)) return std::nullopt;
  Mesa part;
  part.Reset(scratch.opening.table_id, scratch.opening.local, true);
  if (!part.LoadFromPacked(image)) return std::nullopt;
  return part;
}

// Decides the type of document that the part really becomes.
void SettleDocumentType(Mesa& part, FechoMesa& record, bool rule_active) {
  const AreaRow area = part.Area();
  if (area.mloc_autf.Has(AreaOption::kExternalSoftwareRecords)) {
    record.doc_type = static_cast<int>(DocumentType::kExternalSoftware);
    record.doc_imp = static_cast<int>(DocPrint::kExternalSoftware);
  }
  // Checked after external software, so manual import wins in an area that has both. A doc_imp of
  // 0 stays 0 here, so a part that was not to be printed still isn't.
  if (GetAreaOptionValue(area.code, AreaSetting::kManualInvoiceImport, 0) != 0) {
    record.doc_type = static_cast<int>(DocumentType::kManualInvoice);
    record.doc_imp = record.doc_imp != 0 ? static_cast<int>(DocPrint::kManualInvoice) : 0;
  }

  // The client's name and address come first, then a tax number on the first payment line replaces
  // both with what its lookup returned. Only the first payment line is looked at.
  std::string name;
  std::string address;
  if (part.opening.client_code != kNoClient) {
    if (const auto client = gtrlmcli.FindByKey(part.opening.client_code)) {
      name = client->name;
      address = client->address;
    }
  }
  if (!record.payments.empty() && !StrIsBlank(record.payments.front().nif)) {
    std::string number = record.payments.front().nif;
    const TaxNumberLookup found = LookupTaxNumber(number);
    name = found.name;
    address = found.address;
  }
  {
    // The simplified invoice rule is judged on the total with the service charge. The charge is
    // added to a copy, so the part's own lines do not gain it here.
    ListaDetalhe with_service = part.lines;
    with_service.AddServiceCharge(true);
    static_cast<void>(
        ApplySimplifiedInvoiceRule(record.doc_type, with_service.TotalValue(), name, address));
  }

  // Comes after the rule, so a refund area overrides whatever type was chosen so far, except
  // external software.
  const bool refund_area = area.mloc_aut2.Has(AreaOption2::kRefund);
  if (refund_area && record.doc_type != static_cast<int>(DocumentType::kExternalSoftware)) {
    record.doc_type =
        static_cast<int>(rule_active ? DocumentType::kCreditNote : DocumentType::kRefund);
  }
  // A credit is stored with reversed signs: a quantity of 2 becomes -2, and a payment of 10.00
  // becomes -10.00. Only the quantities are flipped by hand, so the lines and then the part's
  // total must be recomputed. With doc_imp at 0, WritePart skips its ordinary print. Automatic
  // products are added only in the other branch.
  if (IsCreditDocumentType(record.doc_type) || refund_area) {
    record.doc_imp = 0;
    part.lines.ForEachLine([](LineData& line) { line.qnt = -line.qnt; });
    part.lines.Recompute();
    part.RecomputeTotal();
    for (PaymentLine& line : record.payments) line.amount = -line.amount;
    record.change = -record.change;
  } else {
    ListaDetalhe request;
    ListaTransf transfers;
    if (AddAutomaticProducts(TableEvent::kClosingOnServer, request, area.code, record.closing_emp,
                             part, transfers, SourceTables::kLookOnly) == RequestResult::kOk &&
        !request.empty()) {
      static_cast<void>(
          part.AddRequest(request, record.closing_emp, record.device, record.origin, 0, false));
    }
    // The total must be fresh before the steps below, since both the points needed and the
    // zero-value test read it.
    part.NumberSecondListLines();
    part.RecomputeTotal();
  }

  // Points pay for the whole part or for nothing. With 120 points needed, a client with 100 gets
  // an ordinary printed sale and keeps the points, while one with exactly 120 passes and is left
  // with 0.
  if (record.doc_type == static_cast<int>(DocumentType::kLoyaltyPoints)) {
    const int needed = PointsNeededForValue(part.total());
    const auto client = part.opening.client_code != kNoClient
                            ? gtrlmcli.FindByKey(part.opening.client_code)
                            : std::nullopt;
    if (!client || client->points < needed) {
      record.doc_type = DocTypeForSale(rule_active);
      record.doc_imp = static_cast<int>(DocPrint::kPrinted);
    } else {
      // Each line is discounted by its full base price, because points take the place of money.
      // The points needed were worked out above, from the total before this discount.
      part.lines.ForEachLine([](LineData& line) {
        line.discount = line.base_price;
        line.offer = 0;
      });
      part.lines.Recompute();
      part.RecomputeTotal();
      ClientRow paying = *client;
      paying.points -= needed;
      if (!gtrlmcli.Update(paying) || !gtrlmcli.Save()) {
        LogMessage(LogClass::kData, 1, "The points of client %d could not be taken", paying.code);
      }
      record.payments.clear();
      // With this setting on, the part is recorded as an ordinary sale, printed only if printing
      // was already asked for. Otherwise it keeps the loyalty type and is not printed through
      // doc_imp.
      if (GetConfigInt("PNTCVD") != 0) {
        record.doc_type = DocTypeForSale(rule_active);
        if (record.doc_imp != 0) record.doc_imp = static_cast<int>(DocPrint::kPrinted);
      } else {
        record.doc_imp = 0;
      }
    }
  }

  if (record.doc_type != static_cast<int>(DocumentType::kSelfConsumption) &&
      record.doc_type != static_cast<int>(DocumentType::kExternalSoftware)) {
    // A part that is not open counts as 0. A zero part without discounts gets type 0 and no print,
    // unless VDZERO is set. If it is zero but has, say, 2.00 of discounts, it keeps its document,
    // though an invoice turns into the ordinary sale type.
    const double value = part.is_open() ? part.total() : 0;
    if (!IsNonZeroAmount(value)) {
      if (!IsNonZeroAmount(part.lines.DiscountTotal()) && GetConfigInt("VDZERO") == 0) {
        record.doc_type = 0;
        record.doc_imp = 0;
      } else if (record.doc_type == static_cast<int>(DocumentType::kInvoice)) {
        record.doc_type = DocTypeForSale(rule_active);
      }
    }
  }
}

// Puts the lines of a refused part back on the table: it stays open with them.
void KeepRefusedPart(Mesa& final_table, const Mesa& part) {
  // A closed table takes its opening and fiscal data from the first refused part. It is open from
  // then on, so further refused parts only add their lines, and a table that still had lines keeps
  // its own opening.
  if (!final_table.is_open()) {
    final_table.opening = part.opening;
    final_table.state.open = true;
    final_table.state.opened_at = part.state.opened_at;
    final_table.state.fiscal_tax_number = part.state.fiscal_tax_number;
    final_table.state.fiscal_name = part.state.fiscal_name;
    final_table.state.fiscal_address = part.state.fiscal_address;
  }
  // The service charge is taken off a copy before the lines go back, so it does not return to the
  // table as one of them.
  ListaDetalhe returned = part.lines;
  returned.RemoveServiceCharge();
  final_table.lines.AppendListAndRecompute(returned);
  for (const LinhaDetalhe& line : part.cancellations.lines) {
    final_table.cancellations.lines.push_back(line);
  }
  final_table.NumberSecondListLines();
  final_table.RecomputeTotal();
}

// Writes, prints and archives one part; false when the writer refused it.
bool WritePart(Mesa& part, FechoMesa& record, int source, bool rule_active) {
  // The checks come before anything is changed or printed.
  const DocumentCashier cashier = FindDocumentCashier(record.closing_emp, record.device, source);
  if (cashier.refusal != WriteRefusal::kNone) {
    ReportWriteRefusal(cashier.refusal);
    return false;
  }
  // What the part changes is dropped with it when its document cannot be written.
  Transaction part_transaction;
  SettleDocumentType(part, record, rule_active);
  // Read after the type is settled: a part paid with points has had its payments cleared by then
  // and so gets method 1, like a part that came without payments.
  const int print_method = record.payments.empty() ? 1 : record.payments.front().method;

  PrintJob job;
  // WriteDocument works on the part itself, so the lines are put back afterwards. The totals,
  // prints and ranking below then see them as SettleDocumentType left them.
  const ListaDetalhe lines_before = part.lines;
  const WrittenDocument written = part.WriteDocument(record, source);
  part.lines = lines_before;
  if (written.outcome == WriteOutcome::kRefused) return false;
  // An outcome that is neither refused nor written still counts as success: the changes are
  // committed, but nothing is accumulated, printed or archived, and the lines do not return to the
  // table.
  if (written.outcome != WriteOutcome::kWritten) return part_transaction.Commit();
  part.AccumulatePart();

  // Points are earned by a document that exists, and the slip shows its number.
  if (TraitsOfDocumentType(written.doc_type).archived) {
    part.opening.closing_emp = record.closing_emp;
    PrintLoyaltyPointsSlip(part, record.device == 1 ? kServerTerminal : source);
  }
  DocumentPrint print{.doc_type = written.doc_type,
                      .counter = written.counter,
                      .employee = record.closing_emp,
                      .origin = record.origin,
                      .client = part.opening.client_code,
                      .day = GetLogicDate(),
                      .payment_method = print_method,
                      .amount = record.change,
                      .payments = record.payments,
                      .terminal = source,
                      .job = &job,
                      .reserved_text = record.ReservedText(),
                      .fiscal = &written.fiscal};
  // The client copy is for account invoices, and for a known client whose part has a discount. A
  // nonzero EXCLVC turns it off.
  if ((record.doc_imp == static_cast<int>(DocPrint::kClientAccountInvoice) ||
       (part.opening.client_code != kNoClient && IsNonZeroAmount(part.lines.DiscountTotal()))) &&
      GetConfigInt("EXCLVC") == 0) {
    part.PrintDocument(DocumentKind::kClientCopy, print);
  }
  // Drops what the client copy left in the job, so that the archive gets only the document itself
  // and the empty test below tells whether that was printed.
  job.Clear();
  if (record.doc_imp != 0) part.PrintDocument(static_cast<DocumentKind>(record.doc_imp), print);
  if (GetConfigInt("DOCARQ") != 0 && IsReceivedDocumentType(written.doc_type)) {
    // Nothing was printed, for example because doc_imp is 0, so the document is composed now, with
    // the option that keeps the job, to give the archive its content.
    if (job.empty()) {
      print.options = static_cast<int>(DocumentPrintOption::kKeepJob);
      part.PrintDocument(written.doc_type == kManualInvoiceType ? DocumentKind::kManualInvoice
                                                                : DocumentKind::kReceipt,
                         print);
    }
    job.ArchiveIfEnabled(TraitsOfDocumentType(written.doc_type).kind, written.number(),
                         part.opening.process, 0, written.doc_type);
  }
  for (const LinhaDetalhe& line : part.lines.lines) {
    if (line.promotion == 0) line.RankAddonAssociations();
  }
  // A failed commit returns false as well, so the caller treats the part as refused and puts its
  // lines back.
  return part_transaction.Commit();
}

}  // namespace

void HandleRegistaMesa(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  // The object needs its name: an unnamed temporary would end with this statement and lower the
  // flag before any part is written.
  const WriteInProgress writing;
  const std::optional<CloseMessage> close = DecodeCloseMessage(message.body);
  if (!close) {
    LogMessage(LogClass::kNet, 1, "A damaged close from terminal %d was ignored", message.source);
    return;
  }
  Mesa* table = FindMesa(close->table_number);
  RefreshCurrentDateTime();
  const bool rule_active = SimplifiedInvoiceRuleActive();
  // Taken before any part is written, to measure what the parts add to the day. If day_total goes
  // from 100 to 140 while they are written, the difference of 40 is added to the final image.
  const MesaState before = table ? table->state : MesaState{};

  Transaction transaction;
  std::vector<Mesa> refused;
  for (const ClosePart& received : close->parts) {
    std::optional<Mesa> part = LoadPart(received.image);
    if (!part) continue;
    part->self_consumption = part->AreaFlags().Has(AreaOption::kSelfConsumptionArea);
    // WritePart may flip signs, add products or discount lines in the part it is given. A refused
    // part must go back to the table as it arrived, so this copy is the one kept.
    const Mesa as_received = *part;
    FechoMesa record = received.record;
    if (!WritePart(*part, record, message.source, rule_active)) refused.push_back(as_received);
  }

  std::optional<Bytes> stored_image;
  if (table) {
    Mesa final_table;
    // The final image is built in a separate record, so the live table does not take it before the
    // outer transaction has been committed.
    final_table.Reset(table->number(), table->area(), true);
    if (!final_table.LoadFromPacked(close->final_image)) {
      LogMessage(LogClass::kNet, 1, "The final image of table %d is damaged", table->number());
    } else {
      // The parts were added to the table's day here; the image was packed before that.
      final_table.state.day_total += table->state.day_total - before.day_total;
      final_table.state.day_seconds += table->state.day_seconds - before.day_seconds;
      final_table.state.day_people += table->state.day_people - before.day_people;
      // The refused lines go in before the image is saved, so the stored table already contains
      // them and is open.
      for (const Mesa& part : refused) KeepRefusedPart(final_table, part);
      stored_image = final_table.SaveTempFiles();
      if (!stored_image) {
        LogMessage(LogClass::kData, 1, "The closed table %d could not be stored", table->number());
      }
    }
  }
  // The outer commit decides for all the parts together. Undoing it does not reach the table in
  // memory, whose day totals may have moved, so the table is loaded again from its stored file.
  if (!transaction.Commit()) {
    LogMessage(LogClass::kData, 1, "The close of table %d was not stored", close->table_number);
    // The table shows what is stored: the bill as it was, here and on the terminal that sent it.
    if (table) table->LoadTempFile();
    AnswerRefusedChanges(message.source, {TableImagePath(close->table_number)});
    return;
  }
  // Only now does the live table take the new image, the same bytes that were stored, with any
  // refused lines included.
  if (table && stored_image) static_cast<void>(table->LoadFromPacked(*stored_image));
  LogMessage(LogClass::kFlow, 1, "close of table %d from terminal %d stored: %d of %d parts",
             close->table_number, message.source, std::ssize(close->parts) - std::ssize(refused),
             std::ssize(close->parts));
}
