// The documents of the audit file: which of a day's documents it lists, their counts and totals,
// and each invoice and working document with its lines.

#include <algorithm>

#include "cash/daily_records.h"
#include "core/country.h"
#include "core/format.h"
#include "core/money.h"
#include "core/sml.h"
#include "core/text.h"
#include "interfaces/saft.h"
#include "service/closing/fiscal_doc_ref.h"
#include "service/lines/lista_detalhe.h"
#include "shop/cashier_movements.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/row_codec.h"

namespace {

// Cashier movements of this operation, in any variant, never supply a customer: ScanDay and
// WriteInvoicesOfDay both skip them before they look at the tax number.
constexpr int kTransferOperation = 35;
constexpr int kDefaultTaxRate = 23;
constexpr std::string_view kUnknown = "Desconhecido";

// The amount as the document counts it: negated on the credit documents.
double SaftDocumentSign(int doc_type, double amount) {
  return FiscalDocumentSign(doc_type) * amount;
}

// A table the day does not have gives an empty vector, so callers need no null check but cannot
// tell a missing table from an empty one. Each call decodes the whole table again.
template <typename Row>
std::vector<Row> RowsOf(const DailyRecords& records, std::string_view name) {
  std::vector<Row> rows;
  const tabela* table = records.FindTable(name);
  if (!table) return rows;
  rows.reserve(table->size());
  for (int index = 0; index < table->size(); ++index) {
    rows.push_back(FromRecord<Row>(table->GetRowAt(index)));
  }
  return rows;
}

// A day's documents as the audit file lists them, each one's lines together, sales first and then
// the lines of cancelled documents.
struct SelectedDocuments {
  // Keyed by process. Every entry in lines belongs to a process in headers, which is why callers
  // can use headers.at() without a test.
  std::map<int, DocumentHeaderRow> headers;
  std::vector<DetailRow> lines;
};

SelectedDocuments SelectSaftDocuments(const std::vector<DocumentHeaderRow>& headers,
                                      const std::vector<DetailRow>& lines) {
  // The processes that have at least one line. A header without lines is left out here, so it is
  // neither counted nor written.
  std::set<int> processes;
  for (const DetailRow& line : lines) processes.insert(line.process);
  SelectedDocuments selected;
  for (const DocumentHeaderRow& header : headers) {
    if (IsSaleDocumentType(header.doc_type) && processes.contains(header.process)) {
      selected.headers.emplace(header.process, header);
    }
  }
  // Table order is kept, and callers see a new document wherever the process changes between
  // neighbouring lines. Reordering this vector would split documents and change their count.
  for (const DetailRow& line : lines) {
    if (IsSaleOperation(line.operation_type) && selected.headers.contains(line.process)) {
      selected.lines.push_back(line);
    }
  }
  // A cancelled document is also represented by the lines that name themselves as their own
  // relation. They let it be counted and written even when it has no line with a sale operation.
  for (const DetailRow& line : lines) {
    const auto header = selected.headers.find(line.process);
    if (header != selected.headers.end() && header->second.canceled &&
        line.relation_seq_number == line.seq_number) {
      selected.lines.push_back(line);
    }
  }
  return selected;
}

// A product that is no longer in the catalogue is not a withholding, so its lines stay in the
// totals and in the file.
bool IsWithholding(const std::optional<ProductRow>& product) {
  return product && product->product_type == ProductType::kWithholding;
}

// The tax within a gross amount at that rate.
double IncludedTax(double gross, double rate) {
  // The rate is a percentage and the gross already contains the tax: 123 at 23 gives 123 * 0.23 /
  // 1.23 = 23. A rate of 0 gives 0, and a negative gross gives a negative tax.
  return RoundMoneyAmount(gross * rate * 0.01 / (rate * 0.01 + 1));
}

// The default applies only to a code without a rate; a code whose rate is 0 keeps 0, which matters
// for exempt products.
double TaxRateOfCode(int code) { return FindTaxRate(code).value_or(kDefaultTaxRate); }

// The rate that each product of a working document was sold at, by the document's number and the
// product: that of the invoice line that the document listed.
using SoldRates = std::map<std::pair<std::int64_t, int>, double>;

SoldRates SoldRatesOfDay(const DailyRecords& records) {
  std::map<std::pair<std::int64_t, int>, const DetailRow*> lines;
  const std::vector<DetailRow> details = RowsOf<DetailRow>(records, "files.data.fdocdetail");
  // The map points into details, so that vector must stay alive and unchanged until the rates are
  // collected.
  for (const DetailRow& line : details) lines[{line.process, line.seq_number}] = &line;
  SoldRates rates;
  for (const SubdocRelationRow& relation :
       RowsOf<SubdocRelationRow>(records, "files.data.subdocdetail")) {
    const auto line = lines.find({relation.process, relation.line});
    // The relation's invoice line is not among this day's lines, so it yields no rate and
    // WorkLineRate falls back to the product.
    if (line == lines.end()) continue;
    // The first relation wins when a document has the same product more than once; all its lines
    // of that product then share one rate.
    rates.try_emplace({relation.subnumber, line->second->product_code}, line->second->tax);
  }
  return rates;
}

// A working document's line is taxed as it was sold, not as its product is taxed today; a line
// that no invoice lists yet takes its product's rate.
double WorkLineRate(const SoldRates& sold, const SubdetailRow& line,
                    const std::optional<ProductRow>& product) {
  const auto found = sold.find({line.number, line.product});
  if (found != sold.end()) return found->second;
  return TaxRateOfCode(product ? product->table_tax : 0);
}

std::string ExemptionReason(const std::optional<ProductRow>& product) {
  if (product) {
    // The direct tax code is tried before the table one. A code counts only if it has a rate, that
    // rate is exactly 0 and its description is not blank; a code without a rate does not compare
    // equal to 0.0.
    for (const int code : {product->direct_tax, product->table_tax}) {
      const auto reason = FindParamRow(param::kTaxExemption, Format("%d", code));
      if (FindTaxRate(code) == 0.0 && reason && !StrIsBlank(reason->description)) {
        return reason->description;
      }
    }
  }
  // Reached when neither code gives a reason, so that the exemption element still has a text.
  return std::string(kUnknown);
}

// Drops one leading M and keeps five characters: "MABCDEF" becomes "ABCDE". The customer map and
// the invoice lookup both take a stored record's series from here, so their keys have to be cut in
// the same way.
std::string SeriesOf(const FiscalDocRef& record) {
  std::string series = StrTrim(record.invoice_series);
  if (series.starts_with('M')) series.erase(0, 1);
  return series.substr(0, 5);
}

// The key is the kind first and then the number, in that order. For invoices the number passed is
// the document's process, not its printed number. A missing table and a missing row both give
// nullopt.
std::optional<FiscalDocRef> FindFiscalRecord(const DailyRecords& records, FiscalDocKind kind,
                                             int number) {
  const tabela* table = records.FindTable("files.data.fdochash");
  if (!table) return std::nullopt;
  const std::array<FieldValue, 2> key = {std::int64_t{static_cast<int>(kind)},
                                         std::int64_t{number}};
  const std::optional<RowView> row = table->FindByKey(key);
  if (!row) return std::nullopt;
  return FromRecord<FiscalDocRef>(*row);
}

void AddHash(SMLnode& element, const FiscalDocRef& record, bool manual) {
  // A record without a hash is written as "0" and gets no HashControl.
  if (StrIsBlank(record.hash)) {
    element.AddText("Hash", "0");
    return;
  }
  SaftAddText(element, "Hash", StrTrim(record.hash));
  SaftAddText(element, "HashControl",
              manual ? Format("%d-FTM %s/%d", record.key_version, StrTrim(record.manual_series),
                              record.manual_number)
                     : Format("%d", record.key_version));
}

}  // namespace

// Must run before the first ScanDay of an export, because ScanDay only adds to these sets, counts
// and sums; a second export would otherwise carry over the figures of the first.
void TSaft::PrepareScan() {
  tax_rates_.clear();
  named_products_.clear();
  customers_of_documents_.clear();
  written_customers_.clear();
  fiscal_entities_.clear();
  invoice_count_ = working_count_ = 0;
  invoice_debit_ = invoice_credit_ = working_debit_ = working_credit_ = 0;
  // The full file starts from every fiscal entity; the simple one begins empty and ScanDay adds
  // only those that its documents and movements refer to.
  if (simple_) return;
  for (const FiscalDataRow& entity : fiscaldata) fiscal_entities_[entity.number] = entity;
}

// Collects what must be known before the documents are written: rates, products, entities, counts
// and sums. It selects documents with the same function as WriteInvoicesOfDay, so the invoice
// count agrees with the invoices written.
void TSaft::ScanDay(DayNumber day) {
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(day);
  if (!records) return;
  const bool portuguese = HasCountryFeature(CountryFeature::kPortugueseRules);
  const SelectedDocuments selected =
      SelectSaftDocuments(RowsOf<DocumentHeaderRow>(*records, "files.data.fdocheader"),
                          RowsOf<DetailRow>(*records, "files.data.fdocdetail"));
  for (const DetailRow& line : selected.lines) {
    // The rate is recorded even for a withholding line, while its product is not, since no written
    // line will name it.
    tax_rates_.insert(line.tax);
    if (!IsWithholding(gtrlmart.FindByKey(line.product_code))) {
      named_products_.insert(line.product_code);
    }
  }
  if (simple_) {
    for (const auto& [process, header] : selected.headers) {
      // An entity belonging to a single document is stored under "#" and its process, for example
      // "#812"; CustomerIdOf builds the same key.
      const std::string number = Format("#%d", process);
      if (const auto entity = fiscaldata.FindByKey(number)) fiscal_entities_[number] = *entity;
    }
  }
  if (const tabela* cashier = records->FindTable("files.data.cashier")) {
    for (const RowView row : *cashier) {
      const std::string nif = StrTrim(row.Text("nif"));
      if (row.Int("doc_type") % kMovementVariant == kTransferOperation || nif.empty()) continue;
      if (fiscal_entities_.contains(nif)) continue;
      const auto entity = fiscaldata.FindByKey(nif);
      // A tax number without an entity of its own still gets a row holding just the number, so the
      // customer is known to the export.
      fiscal_entities_[nif] = entity ? *entity : FiscalDataRow{.number = nif};
    }
  }
  int previous = -1;
  int sign = 1;
  for (const DetailRow& line : selected.lines) {
    // Counting comes before the skips below, so a document whose lines are all withholdings or
    // cancelled ones is still counted, though it adds nothing to the sums.
    if (line.process != previous) {
      ++invoice_count_;
      previous = line.process;
      sign = static_cast<int>(SaftDocumentSign(selected.headers.at(line.process).doc_type, 1));
    }
    if (!IsSaleOperation(line.operation_type)) continue;
    if (IsWithholding(gtrlmart.FindByKey(line.product_code))) continue;
    const double s = sign * NetValueOf(ToLineData(line));
    const double t = IncludedTax(s, line.tax);
    // s already carries the document's sign, so multiplying again takes it off, and the side
    // follows the line's own value. A line of -123 at 23 under sign -1 gives s = 123, t = 23 and m
    // = -100, which adds 100 to the debit. WriteInvoice chooses the side in the same way.
    const double m = sign * (s - t);
    if (m < 0) {
      invoice_debit_ -= m;
    } else {
      invoice_credit_ += m;
    }
  }
  // The same condition guards WriteWorkDocumentsOfDay. Change both together, or the count and sums
  // will not match the documents written.
  if (!portuguese || version_ < 1 || simple_) return;
  if (const tabela* hashes = records->FindTable("files.data.fdochash")) {
    for (const RowView row : *hashes) {
      if (row.Int("doc_type") == static_cast<int>(FiscalDocKind::kWorkingDocument)) {
        ++working_count_;
      }
    }
  }
  const SoldRates sold = SoldRatesOfDay(*records);
  for (const SubdetailRow& line : RowsOf<SubdetailRow>(*records, "files.data.subdetail")) {
    const auto product = gtrlmart.FindByKey(line.product);
    if (IsWithholding(product)) continue;
    // Uses the same rate as WriteWorkDocument, so the tax taken out of the sums is the tax shown
    // on the lines.
    const double rate = WorkLineRate(sold, line, product);
    tax_rates_.insert(rate);
    named_products_.insert(line.product);
    const double n = line.total - IncludedTax(line.total, rate);
    if (n < 0) {
      working_debit_ -= n;
    } else {
      working_credit_ += n;
    }
  }
}

void TSaft::AddTax(SMLnode& line, double rate, int direct_tax, int table_tax) {
  SMLnode& tax = line.AddElement("Tax");
  SaftAddText(tax, "TaxType", "IVA");
  SaftAddText(tax, "TaxCountryRegion", region_);
  // TaxClassOfRate returns the index plus 1, hence the subtraction. A rate that has no class is
  // written without a TaxCode.
  if (const int tax_class = TaxClassOfRate(rate); tax_class != 0) {
    SaftAddText(tax, "TaxCode", SaftTaxClassOf(tax_class - 1).code);
  }
  tax.AddDouble("TaxPercentage", rate);
  // The reason goes on the line, after its Tax element, not inside it. The temporary product only
  // carries the two codes to ExemptionReason; both are 0 when the product is gone.
  if (rate == 0) {
    ProductRow codes{.table_tax = table_tax, .direct_tax = direct_tax};
    SaftAddText(line, "TaxExemptionReason", ExemptionReason(codes));
  }
}

// An entity stored for the document itself takes precedence over the tax number of the movement
// that paid it. Process 812 with its own entity gives "ETN#812", while a plain tax number gets the
// prefix "ETI#".
std::string TSaft::CustomerIdOf(const DocumentHeaderRow& header, std::string_view series) const {
  std::string id(kFinalConsumer);
  const std::string own = Format("#%d", header.process);
  if (fiscaldata.ExistsByKey(own)) {
    id = Format("ETN%s", own);
  } else {
    const auto found =
        customers_of_documents_.find({DocTypeToCashierOperation(header.doc_type) % kMovementVariant,
                                      std::string(series), header.doc_number});
    if (found != customers_of_documents_.end()) {
      id = found->second.starts_with('#') ? Format("ETN%s", found->second)
                                          : Format("ETI#%s", found->second);
    }
  }
  // An id that is not in written_customers_ becomes the final consumer, so an invoice never refers
  // to an unlisted customer. That set therefore has to be filled before any invoice is written.
  return written_customers_.contains(id) ? id : std::string(kFinalConsumer);
}

void TSaft::WriteInvoicesOfDay(DayNumber day) {
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(day);
  if (!records) return;
  const std::vector<DocumentHeaderRow> headers =
      RowsOf<DocumentHeaderRow>(*records, "files.data.fdocheader");
  if (headers.empty()) return;
  const SelectedDocuments selected =
      SelectSaftDocuments(headers, RowsOf<DetailRow>(*records, "files.data.fdocdetail"));
  // CustomerIdOf reads this map while the invoices are written, so it is rebuilt for the day
  // before the first of them.
  customers_of_documents_.clear();
  if (const tabela* cashier = records->FindTable("files.data.cashier")) {
    for (const RowView row : *cashier) {
      const int operation = static_cast<int>(row.Int("doc_type"));
      const std::string nif = StrTrim(row.Text("nif"));
      if (operation % kMovementVariant == kTransferOperation || nif.empty()) continue;
      const int number = static_cast<int>(row.Int("doc_number"));
      CustomerKey key{operation, GetDefaultDocumentSeries().substr(0, 5), number};
      // For a variant movement the number identifies the fiscal record, and the printed series and
      // number come from that record. Without a record the key gets an empty series and number 0.
      // The variant is removed from the operation because CustomerIdOf looks up without it.
      if (operation >= kMovementVariant) {
        const auto record = FindFiscalRecord(*records, FiscalDocKind::kInvoice, number);
        key.operation = operation - kMovementVariant;
        key.series = record ? SeriesOf(*record) : std::string();
        key.number = record ? ParseInt(StrTrim(record->invoice_number)) : 0;
      }
      // When several movements share a key, the last one in the table wins.
      customers_of_documents_[key] = nif.substr(0, 31);
    }
  }
  // Each pass takes the run of neighbouring lines with one process and writes it as one invoice.
  for (auto first = selected.lines.begin(); first != selected.lines.end();) {
    const auto last = std::find_if(first, selected.lines.end(), [&](const DetailRow& line) {
      return line.process != first->process;
    });
    const DocumentHeaderRow& header = selected.headers.at(first->process);
    const std::vector<DetailRow> lines(first, last);
    const auto record = FindFiscalRecord(*records, FiscalDocKind::kInvoice, header.process);
    if (record) {
      WriteInvoice(header, *record, lines, *records, true);
    } else {
      // Without a stored record, one is built from the header and the lines that are not
      // withholdings. WriteInvoice still receives all the lines, as it needs the withholdings for
      // their own total.
      ListaDetalhe list;
      for (const DetailRow& line : lines) {
        if (IsWithholding(gtrlmart.FindByKey(line.product_code))) continue;
        LinhaDetalhe kept;
        kept.data() = ToLineData(line);
        list.lines.push_back(kept);
      }
      WriteInvoice(header,
                   BuildFiscalDocRef(&header, list, std::nullopt, std::nullopt, std::nullopt),
                   lines, *records, false);
    }
    first = last;
  }
}

namespace {

// A cancelled document's status dates from its cancellation; one cancelled before that moment
// was kept, or not cancelled at all, from its entry.
std::string StatusDateOf(const DocumentHeaderRow& header, const FiscalDocRef& record,
                         const DailyRecords& records) {
  if (header.canceled) {
    // The cast relies on the day's table of this name holding DocumentStatusRow rows. A day
    // without that table falls through to the entry date.
    const auto* statuses =
        static_cast<const Table<DocumentStatusRow>*>(records.FindTable(fdocstatus.name()));
    const std::optional<DocumentStatusRow> status =
        statuses ? statuses->FindByKey(header.process) : std::nullopt;
    if (status && status->status == kCancelledStatus && !status->status_date.empty()) {
      return status->status_date;
    }
  }
  return record.system_entry_date;
}

}  // namespace

void TSaft::WriteInvoice(const DocumentHeaderRow& header, const FiscalDocRef& record,
                         const std::vector<DetailRow>& lines, const DailyRecords& records,
                         bool has_record) {
  const int sign = FiscalDocumentSign(header.doc_type);
  const bool manual = header.doc_type == kManualInvoiceType;
  double withheld = 0;
  double net = 0;
  double tax_payable = 0;
  // Totals need a pass of their own over all lines. A withholding adds its absolute gross value
  // and stays out of net and tax: a sale of 123 at 23 with a withholding of 10 gives net 100, tax
  // 23 and withheld 10.
  for (const DetailRow& line : lines) {
    const double s = sign * NetValueOf(ToLineData(line));
    const double t = IncludedTax(s, line.tax);
    if (IsWithholding(gtrlmart.FindByKey(line.product_code))) {
      withheld += std::abs(s);
    } else {
      net += s - t;
      tax_payable += t;
    }
  }
  const std::string series = has_record ? SeriesOf(record) : GetDefaultDocumentSeries();
  const bool portuguese = HasCountryFeature(CountryFeature::kPortugueseRules);
  const std::string_view status = header.canceled ? kCancelledStatus : "N";

  SMLnode invoice("Invoice");
  SaftAddText(invoice, "InvoiceNo", FormatFiscalDocNumber(record));
  // The schema decides the shape: version 0 has a bare status, later ones a group with its date
  // and source, and from version 2 the billing indicators move into SpecialRegimes.
  if (version_ == 0) {
    SaftAddText(invoice, "InvoiceStatus", status);
  } else {
    SMLnode& document_status = invoice.AddElement("DocumentStatus");
    SaftAddText(document_status, "InvoiceStatus", status);
    SaftAddText(document_status, "InvoiceStatusDate", StatusDateOf(header, record, records));
    SaftAddText(document_status, "SourceID", Format("%d", header.closing_emp));
    SaftAddText(document_status, "SourceBilling", manual ? "M" : "P");
  }
  AddHash(invoice, record, manual);
  SaftAddText(invoice, "InvoiceDate", record.invoice_date);
  SaftAddText(invoice, "InvoiceType", record.invoice_type);
  if (version_ < 2) {
    invoice.AddInt("SelfBillingIndicator", 0);
  } else {
    SMLnode& regimes = invoice.AddElement("SpecialRegimes");
    regimes.AddInt("SelfBillingIndicator", 0);
    regimes.AddInt("CashVATSchemeIndicator", 0);
    regimes.AddInt("ThirdPartiesBillingIndicator", 0);
  }
  if (version_ >= 1) SaftAddText(invoice, "SourceID", Format("%d", header.closing_emp));
  SaftAddText(invoice, "SystemEntryDate", record.system_entry_date);
  SaftAddText(invoice, "CustomerID", CustomerIdOf(header, series));

  // Left null outside the Portuguese rules, which suppresses the order references of every line.
  const tabela* relations = portuguese ? records.FindTable("files.data.subdocdetail") : nullptr;
  int number = 0;
  for (const DetailRow& line : lines) {
    const auto product = gtrlmart.FindByKey(line.product_code);
    if (IsWithholding(product)) continue;
    const std::string name = SaftProductDescription(product);
    const std::string unit = product && !StrIsBlank(product->unit) ? product->unit : "Un";
    const LineData data = ToLineData(line);
    const double s = sign * NetValueOf(data);
    const double t = IncludedTax(s, line.tax);
    SMLnode& element = invoice.AddElement("Line");
    // Numbered after withholdings are skipped, so the written lines run 1, 2, 3 without gaps.
    element.AddInt("LineNumber", ++number);
    if (relations) {
      // The whole relation table is searched for each line, and a line can get several references.
      // A relation whose working document has no fiscal record is passed over.
      for (const RowView relation : *relations) {
        if (relation.Int("process") != header.process || relation.Int("line") != line.seq_number) {
          continue;
        }
        const auto order = FindFiscalRecord(records, FiscalDocKind::kWorkingDocument,
                                            static_cast<int>(relation.Int("subnumber")));
        if (!order) continue;
        SMLnode& reference = element.AddElement("OrderReferences");
        SaftAddText(reference, "OriginatingON", FormatFiscalDocNumber(*order));
        SaftAddText(reference, "OrderDate", order->invoice_date);
      }
    }
    SaftAddText(element, "ProductCode", Format("%d", line.product_code));
    SaftAddText(element, "ProductDescription", name);
    element.AddDouble("Quantity", std::abs(line.qnt));
    SaftAddText(element, "UnitOfMeasure", unit);
    // The price is before tax, positive and rounded to six decimals: 123 at 23 for 3 units is 100
    // / 3, written as 33.333333. A quantity of 0 cannot be divided by, so the price is then 1.
    element.AddDouble("UnitPrice",
                      line.qnt != 0 ? RoundToMultiple(std::abs((s - t) / line.qnt), 0.000001) : 1);
    SaftAddText(element, "TaxPointDate", record.invoice_date);
    if (IsCreditDocumentType(header.doc_type) && record.manual_number != 0) {
      SMLnode& references = element.AddElement("References");
      SMLnode& holder = version_ == 0 ? references.AddElement("CreditNote") : references;
      SaftAddText(holder, "Reference",
                  Format("%s/%d", StrTrim(record.manual_series), record.manual_number));
    }
    SaftAddText(element, "Description", name);
    // Exactly one of the two amounts is written and it is never negative; a zero value goes out as
    // a CreditAmount.
    const double amount = sign * (s - t);
    if (amount >= 0) {
      element.AddDouble("CreditAmount", amount);
    } else {
      element.AddDouble("DebitAmount", -amount);
    }
    AddTax(element, line.tax, product ? product->direct_tax : 0, product ? product->table_tax : 0);
    element.AddDouble("SettlementAmount", std::abs(DiscountTotalOf(data)));
  }
  SMLnode& totals = invoice.AddElement("DocumentTotals");
  totals.AddDouble("TaxPayable", tax_payable);
  totals.AddDouble("NetTotal", net);
  // The gross is the record's own text, not the sum of the two totals above.
  SaftAddText(totals, "GrossTotal", StrTrim(record.gross_total));
  if (version_ >= 1 && withheld != 0) {
    SMLnode& withholding = invoice.AddElement("WithholdingTax");
    SaftAddText(withholding, "WithholdingTaxType", "IRS");
    SaftAddText(withholding, "WithholdingTaxAmount", Format("%0.2f", withheld));
  }
  WriteNode(invoice);
}

void TSaft::WriteWorkDocumentsOfDay(DayNumber day) {
  // Counted on every day, so written on every day, headers or not.
  if (!HasCountryFeature(CountryFeature::kPortugueseRules) || version_ < 1 || simple_) return;
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(day);
  if (!records) return;
  const tabela* hashes = records->FindTable("files.data.fdochash");
  if (!hashes) return;
  // Built once for the day and shared by all its working documents, because it reads two whole
  // tables.
  const SoldRates sold = SoldRatesOfDay(*records);
  for (const RowView row : *hashes) {
    // The table holds the records of invoices as well; this is the same test by which ScanDay
    // counts the working documents.
    if (row.Int("doc_type") != static_cast<int>(FiscalDocKind::kWorkingDocument)) continue;
    WriteWorkDocument(FromRecord<FiscalDocRef>(row), *records, sold);
  }
}

void TSaft::WriteWorkDocument(const FiscalDocRef& record, const DailyRecords& records,
                              const SoldRates& sold) {
  std::vector<SubdetailRow> lines;
  for (SubdetailRow& line : RowsOf<SubdetailRow>(records, "files.data.subdetail")) {
    // The record's number ties the lines to their document.
    if (line.number == record.number) lines.push_back(std::move(line));
  }
  // The table's order is not relied on: LineNumber below follows the stored line order.
  std::ranges::sort(lines, {}, &SubdetailRow::line);
  SMLnode document("WorkDocument");
  SaftAddText(document, "DocumentNumber", FormatFiscalDocNumber(record));
  SMLnode& status = document.AddElement("DocumentStatus");
  SaftAddText(status, "WorkStatus", "N");
  SaftAddText(status, "WorkStatusDate", record.system_entry_date);
  SaftAddText(status, "SourceID", kUnknown);
  if (version_ >= 2) SaftAddText(status, "SourceBilling", "P");
  AddHash(document, record, false);
  SaftAddText(document, "WorkDate", record.invoice_date);
  SaftAddText(document, "WorkType", "DC");
  SaftAddText(document, "SourceID", kUnknown);
  SaftAddText(document, "SystemEntryDate", record.system_entry_date);
  // Every working document goes to the final consumer; no customer is looked up for it.
  SaftAddText(document, "CustomerID", kFinalConsumer);
  double tax_payable = 0;
  double net = 0;
  int number = 0;
  for (const SubdetailRow& line : lines) {
    const auto product = gtrlmart.FindByKey(line.product);
    // A withholding is no sale, as on invoices: it is neither in the totals nor among the
    // products of the master files, which every line must name.
    if (IsWithholding(product)) continue;
    // The rate at the time of sale decides: 113 sold at 13 is 100 net and 13 tax, even if the
    // product is now taxed at 23.
    const double rate = WorkLineRate(sold, line, product);
    const double t = IncludedTax(line.total, rate);
    tax_payable += t;
    net += line.total - t;
    const std::string name = SaftProductDescription(product);
    SMLnode& element = document.AddElement("Line");
    element.AddInt("LineNumber", ++number);
    SaftAddText(element, "ProductCode", Format("%d", line.product));
    SaftAddText(element, "ProductDescription", name);
    element.AddDouble("Quantity", std::abs(line.quantity));
    // Covers both a product that is gone and one with a blank unit; either way the line gets "Un".
    SaftAddTextOr(element, "UnitOfMeasure", product ? product->unit : "", "Un");
    element.AddDouble("UnitPrice",
                      line.quantity != 0
                          ? RoundToMultiple(std::abs((line.total - t) / line.quantity), 0.000001)
                          : 1);
    SaftAddText(element, "TaxPointDate", record.invoice_date);
    SaftAddText(element, "Description", name);
    // The total carries its own sign here, with no document sign applied. A total of -123 at 23
    // has a tax of -23 and is written as a debit of 100.
    if (line.total - t >= 0) {
      element.AddDouble("CreditAmount", line.total - t);
    } else {
      element.AddDouble("DebitAmount", t - line.total);
    }
    AddTax(element, rate, product ? product->direct_tax : 0, product ? product->table_tax : 0);
  }
  SMLnode& totals = document.AddElement("DocumentTotals");
  totals.AddDouble("TaxPayable", tax_payable);
  totals.AddDouble("NetTotal", net);
  SaftAddText(totals, "GrossTotal", StrTrim(record.gross_total));
  WriteNode(document);
}
