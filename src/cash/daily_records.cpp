/*
 * Gives the tables of one business day through one interface, live or archived. Open pairs each
 * live day table with an archived copy, or with none on the business date, and the lookups hand
 * out whichever applies; before Open the shortcuts are null. The functions for movements, tax
 * numbers and payments share one rule for the key under which a document is booked. LoadDocument
 * rebuilds a table record from the day: the header, then the lines with their add-ons, then the
 * payments matched to cashier movements.
 */
#include "cash/daily_records.h"

#include <algorithm>

#include "core/file.h"
#include "core/format.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "service/lines/line_data.h"
#include "service/lines/promo_data.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "shop/employee_identification.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/open_tables.h"

namespace {

// The day tables in the order of the list of open tables, by name.
std::vector<const tabela*> ArchivedDayTables() {
  std::vector<const tabela*> tables;
  for (const tabela* table : DictionaryTables()) {
    if (table->info().archive_letter != 0) tables.push_back(table);
  }
  std::ranges::sort(tables, {}, [](const tabela* table) { return table->name(); });
  return tables;
}

}  // namespace

// The name is the letter, the date as yymmdd, a fixed 0 and the store number as a three-digit
// extension: letter c, 2014/01/05 and store 12 give c1401050.012.
std::string DayArchivePath(const tabela& table, DayNumber day, std::string_view folder) {
  const char letter = table.info().archive_letter;
  if (letter == 0) return {};
  return Format("%s\\%c%s0.%03d", folder, letter, DateToYymmdd(day), GetStoreNumber());
}

void DailyRecords::Open(DayNumber day) {
  // Day 0 marks a closed object, so it never counts as already open.
  if (day == day_ && day_ != 0) return;
  // Close comes before the new day is set, because it resets the day and the live flag.
  Close();
  day_ = day;
  live_ = day == GetLogicDate();
  for (const tabela* live : ArchivedDayTables()) {
    DayTable& entry = tables_.emplace_back(DayTable{.live = live});
    // Without an archived copy the entry's table() falls back to the live table, which is what the
    // business date needs.
    if (live_) continue;
    entry.archived =
        std::make_unique<tabela>(ArchivedTableName(*live, day, GetStoreNumber()), *live);
  }
  // Filled in last, since FindTable searches the list built above; a table that is not found
  // leaves its shortcut null.
  shortcuts_ = {
      .fdocheader = FindTable("files.data.fdocheader"),
      .fdochash = FindTable("files.data.fdochash"),
      .fdocdetail = FindTable("files.data.fdocdetail"),
      .fdocfooter = FindTable("files.data.fdocfooter"),
      .cashier = FindTable("files.data.cashier"),
      .session = FindTable("files.data.session"),
      .fdocorder = FindTable("files.data.fdocorder"),
  };
}

void DailyRecords::Close() {
  // The shortcuts may point into the archived copies that the next line destroys, so they are
  // dropped together. Pointers that callers took from an archived day end here too.
  shortcuts_ = {};
  tables_.clear();
  day_ = 0;
  live_ = false;
}

tabela* DailyRecords::FindTable(std::string_view name) const {
  const tabela* live = FindOpenTable(name);
  if (live == nullptr) return nullptr;
  // The name is resolved to the live table first and the entry is then matched by pointer, so
  // another name of the same table finds the same entry.
  const auto found = std::ranges::find(tables_, live, &DayTable::live);
  return found == tables_.end() ? nullptr : found->table();
}

std::vector<DailyRecords::NamedTable> DailyRecords::Tables() const {
  std::vector<NamedTable> named;
  for (const DayTable& entry : tables_) named.push_back({entry.live->name(), entry.table()});
  return named;
}

std::unique_ptr<DailyRecords> OpenDailyRecords(DayNumber day) {
  auto records = std::make_unique<DailyRecords>();
  records->Open(day);
  return records;
}

namespace {

const Table<CashierMovement>* CashierTable(const DailyRecords& records) {
  return static_cast<const Table<CashierMovement>*>(records.cashier());
}

// The (doc_type, doc_number) under which a document's movements are booked.
std::pair<int, int> MovementKey(int operation, int process, int doc_number,
                                const Table<CashierMovement>& movements) {
  // The key by process is preferred when it has rows: operation 5 and process 700 look under (105,
  // 700), and without rows there the document's number is used under operation 5.
  if (movements.ExistsByKey(operation + 100, process)) return {operation + 100, process};
  return {operation, doc_number};
}

}  // namespace

std::vector<CashierMovement> FindDocumentMovements(int operation, int process, int doc_number,
                                                   const DailyRecords& records, int limit) {
  const Table<CashierMovement>* movements = CashierTable(records);
  if (movements == nullptr) return {};
  const auto [type, number] = MovementKey(operation, process, doc_number, *movements);
  std::vector<CashierMovement> found = movements->RowsWithKey(type, number);
  // A limit of 0 gives an empty list; only a negative one lifts the limit.
  if (limit >= 0 && std::ssize(found) > limit) found.resize(limit);
  return found;
}

namespace {

std::vector<CashierMovement> MovementsOf(const DocumentHeaderRow& header,
                                         const DailyRecords& records) {
  return FindDocumentMovements(DocTypeToCashierOperation(header.doc_type), header.process,
                               header.doc_number, records);
}

}  // namespace

std::string GetDocumentTaxNumber(const DocumentHeaderRow& header, const DailyRecords& records) {
  const std::vector<CashierMovement> movements = MovementsOf(header, records);
  return movements.empty() ? std::string() : movements.front().nif;
}

void SetDocumentTaxNumber(const DocumentHeaderRow& header, const DailyRecords& records,
                          std::string_view tax_number) {
  auto* movements = static_cast<Table<CashierMovement>*>(records.cashier());
  if (movements == nullptr) return;
  // The loop works on copies of the rows, so each changed copy is written back through the table.
  for (CashierMovement movement : MovementsOf(header, records)) {
    movement.nif = std::string(tax_number);
    static_cast<void>(movements->Update(movement));
  }
}

std::optional<CashierMovement> FindFirstMovementByPayMethod(int operation,
                                                            const DocumentHeaderRow& header,
                                                            const DailyRecords& records) {
  std::optional<CashierMovement> first;
  for (const CashierMovement& movement :
       FindDocumentMovements(operation, header.process, header.doc_number, records)) {
    if (movement.pay_method < 1 || movement.pay_method > 9) continue;
    // Strictly lower, so the earlier row wins a tie: methods 7, 3, 3 give the first 3.
    if (!first || movement.pay_method < first->pay_method) first = movement;
  }
  return first;
}

namespace {

constexpr int kMaxLoadedPayments = 32;
constexpr int kPromotionRequestCode = -1000;

// A payment text typed for the whole document: "~" and the text.
bool IsDocumentPaymentText(std::string_view description) {
  // A lone "~" has no text behind it and counts as an ordinary description.
  return description.size() > 1 && description.front() == '~';
}

// The order lines of a document, as LoadDocument describes them.
ListaDetalhe LoadDocumentContents(const Table<DetailRow>& details, const DocumentHeaderRow& header,
                                  bool as_sale) {
  ListaDetalhe list;
  // Held apart from the list, because its price is worked out from the total of the other lines
  // once they are all read.
  std::optional<LinhaDetalhe> consumption;  // Appended after all the others.
  // Tells where the next add-on belongs: to the last listed line, to the consumption line, or
  // nowhere while no main line has been read.
  enum class Current { kNone, kListed, kConsumption } current = Current::kNone;
  for (const DetailRow& row : details.RowsWithKey(header.process)) {
    // On a cancelled document, rows that relate to themselves are taken as well as the sale rows.
    const bool taken = IsSaleOperation(row.operation_type) ||
                       (header.canceled && row.relation_seq_number == row.seq_number);
    if (!taken) continue;
    // A product taken out of the table since then keeps its line, as it was stored.
    const std::optional<ProductRow> product = gtrlmart.FindByKey(row.product_code);
    const ProductType type = product ? product->product_type : ProductType::kNormal;
    LineData data = ToLineData(row);
    if (as_sale) data.operation = static_cast<int>(LineKind::kSale);
    // A row starts a line of its own when its product is not an add-on and it carries no
    // promotion, or when nothing precedes it that it could join.
    bool main_line =
        type != ProductType::kAddOn && (row.promotion == 0 || current == Current::kNone);
    if (!main_line) {
      // Two kinds of row still head a line: a promotion menu with promotion 0 or 1, and a row with
      // promotion 1 and the promotion request code. The other rows join the current line as
      // add-ons.
      main_line = (product && IsPromotionMenu(row.product_code) && row.promotion <= 1) ||
                  (row.promotion == 1 && row.request_code == kPromotionRequestCode);
    }
    if (main_line) {
      LinhaDetalhe line;
      line.data() = std::move(data);
      line.state = LineState::kRegistered;
      if (type == ProductType::kConsumption) {
        consumption = std::move(line);
        current = Current::kConsumption;
      } else {
        list.lines.push_back(std::move(line));
        current = Current::kListed;
      }
    } else if (current == Current::kListed) {
      list.lines.back().addons.push_back(std::move(data));
    } else if (current == Current::kConsumption) {
      consumption->addons.push_back(std::move(data));
    }
  }
  if (consumption) {
    const double own = consumption->NetValueWithAddons();
    if (own > 0) {
      const double others = list.TotalValue();
      // The price is shown as the whole amount with the other lines as its discount: with 18 in
      // other lines and 7 of its own, the price is 25, the discount 18, and 7 remains.
      consumption->base_price = others + own;
      consumption->discount = others;
    }
    list.lines.push_back(std::move(*consumption));
  }
  return list;
}

std::vector<PaymentLine> LoadDocumentPayments(const DailyRecords& records,
                                              const DocumentHeaderRow& header) {
  std::vector<PaymentLine> payments;
  const auto* footers = static_cast<const Table<FooterRow>*>(records.fdocfooter());
  const Table<CashierMovement>* movements = CashierTable(records);
  if (footers == nullptr || movements == nullptr) return payments;
  const auto [type, number] = MovementKey(DocTypeToCashierOperation(header.doc_type),
                                          header.process, header.doc_number, *movements);
  const std::vector<CashierMovement> probe = movements->RowsWithKey(type, number);
  const std::string document_text =
      !probe.empty() && IsDocumentPaymentText(probe.front().description) ? probe.front().description
                                                                         : std::string();
  for (const FooterRow& footer : footers->RowsWithKey(header.process)) {
    // The rest of the footer rows are left out without a sign to the caller.
    if (std::ssize(payments) >= kMaxLoadedPayments) break;
    PaymentLine payment{
        .amount = footer.pay_value, .method = footer.pay_method, .client = footer.client_code};
    // A footer row finds its movement by pay method. A document text beginning with "~" replaces
    // that movement's own description, so each matched payment shows it.
    if (const std::optional<CashierMovement> found =
            movements->FindByKey(type, number, footer.pay_method)) {
      payment.dscr = document_text.empty() ? found->description : document_text;
      payment.nif = found->nif;
    } else if (!probe.empty()) {
      // The document's first movement stands in, without the text typed for it.
      payment.dscr = document_text.empty() ? probe.front().description : std::string();
      payment.nif = probe.front().nif;
    }
    payments.push_back(std::move(payment));
  }
  return payments;
}

}  // namespace

bool DailyRecords::LoadDocument(Mesa& context, int process, std::vector<PaymentLine>* payments,
                                bool as_sale) const {
  // Both outputs are cleared before any check, so a failed load leaves nothing of an earlier
  // document behind.
  context.Clear();
  if (payments != nullptr) payments->clear();
  const auto* headers = static_cast<const Table<DocumentHeaderRow>*>(fdocheader());
  const auto* details = static_cast<const Table<DetailRow>*>(fdocdetail());
  // The payments are not checked here: a day without footer or cashier table still loads the
  // document, with an empty payment list.
  if (headers == nullptr || details == nullptr) return false;
  const std::optional<DocumentHeaderRow> header = headers->FindByKey(process);
  if (!header) return false;
  context.opening = *header;
  context.lines = LoadDocumentContents(*details, *header, as_sale);
  if (payments != nullptr) *payments = LoadDocumentPayments(*this, *header);
  context.state.number = header->table_id;
  context.state.area = header->local;
  // A document with no line taken loads as a table that is not open.
  context.state.open = !context.lines.lines.empty();
  return true;
}

std::string RecordDayText(DayNumber day) {
  const PackedDate date = DayNumberToDate(day);
  return Format("%d/%02d/%02d  %s", date.year, date.month, date.day,
                WeekdayName(WeekdayOfDayNumber(day), NameLength::kShort));
}
