// The "END PRODUCTION" notice that a Request Screen prints when a request is bumped or recalled:
// the request template's header and footer around the request's lines.

#include <algorithm>

#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/current_date_time.h"
#include "printing/document_layout.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "service/production/request_screen.h"
#include "shop/business_day.h"
#include "shop/employee_identification.h"
#include "shop/product_utilities.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"

namespace {

// The longest text, in characters, that each field of the notice takes; Head cuts off the rest.
constexpr std::size_t kMaxDocumentTypeText = 31;
constexpr std::size_t kMaxClientName = 31;
constexpr std::size_t kMaxClientTaxNumber = 21;
constexpr std::size_t kMaxClientAddress = 36;
constexpr std::size_t kMaxDescription = 14;
constexpr std::size_t kMaxProductName = 39;
constexpr int kOrderCodeModulus = 1'000'000;

// A shorter text comes back whole, and an empty one gives an empty string.
std::string Head(std::string_view text, std::size_t size) {
  return std::string(text.substr(0, size));
}

// Fills the record from which the template's header and footer are printed. The total and the
// client's fields stay at their defaults when the process has no document header, and the client's
// alone when no client is found.
DocumentPrintRecord NoticeRecord(const ReqDoc& request) {
  DocumentPrintRecord record;
  record.process_number = request.process;
  // The shared current date is refreshed first, since the next line reads it.
  RefreshCurrentDateTime();
  record.date_time = CurrentDate().date_time;
  record.business_day = GetLogicDate();
  record.time_of_day = 0;
  record.store = GetStoreNumber();
  record.terminal = POSTO;
  record.document_type = Head(TranslateText("END PRODUCTION\acontrol data"), kMaxDocumentTypeText);
  record.number = Format("%d", request.process);
  record.employee_code = CurrentEmployee();
  record.table_number = request.accumulator;
  if (const std::optional<DocumentHeaderRow> document = fdocheader.FindByKey(request.process)) {
    record.total_text = FormatMoney(document->total);
    const int client = document->client_code;
    // Both 0 and kNoClient stand for a document without a client, so neither is looked up.
    if (client != 0 && client != kNoClient) {
      if (const std::optional<ClientRow> row = gtrlmcli.FindByKey(client)) {
        record.client_number = client;
        record.client_name = Head(row->name, kMaxClientName);
        record.client_tax_number = Head(row->tax_number, kMaxClientTaxNumber);
        record.client_address = Head(row->address, kMaxClientAddress);
      }
    }
  }
  return record;
}

// Appends one printable line. A null main_line leaves both price fields unset, which is how
// add-ons are listed without a price.
void AddRecord(std::vector<DetailRecord>& records, const LineData& part, const ProductRow& product,
               const LinhaDetalhe* main_line) {
  // The order is the number of records already there, so it runs from 0 without gaps even when
  // lines are skipped.
  DetailRecord record{.order = static_cast<int>(records.size())};
  record[LayoutField::kQuantity] = FormatProductQuantity(part.qnt, product);
  record[LayoutField::kShortName] = Head(part.description, kMaxDescription);
  record[LayoutField::kProduct] = Head(product.name, kMaxProductName);
  // Only the last six digits are kept: 12345678 prints as 345678, and leading zeros are lost.
  record[LayoutField::kCode] = Format("%d", part.order_code % kOrderCodeModulus);
  if (main_line) {
    const double value = main_line->NetValueWithAddons();
    // The unit price includes the add-ons' share: a line of 2 at 3.00 with add-ons worth 1.00 has
    // the value 7.00 and shows 3.50.
    record[LayoutField::kUnitPrice] = FormatMoney(main_line->qnt != 0 ? value / main_line->qnt : 0);
    record[LayoutField::kTotalPrice] = FormatMoney(value);
  }
  records.push_back(std::move(record));
}

// Accepts add-ons nested under their line as well as flattened ones. Either way they follow the
// order of the request, and a product that is not found is left out.
std::vector<DetailRecord> NoticeLines(const ReqDoc& request) {
  std::vector<DetailRecord> records;
  for (const LinhaDetalhe& line : request.lines) {
    // In a flattened list the add-ons stand as lines of their own, and show no price.
    if (line.qnt != 0) {
      if (const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code))
        AddRecord(records, line, *product, line.is_addon ? nullptr : &line);
    }
    // This stands outside the quantity test above, so the add-ons of a line with quantity 0 are
    // still listed if their own is not 0.
    for (const LineData& addon : line.addons) {
      if (addon.qnt == 0) continue;
      if (const std::optional<ProductRow> product = gtrlmart.FindByKey(addon.product_code))
        AddRecord(records, addon, *product, nullptr);
    }
  }
  return records;
}

}  // namespace

// The job is built in print order: header, lines, footer. Both template sections share one key and
// one record, so they show the same time and client.
void PrintProductionEndNotice(const ReqDoc& request, int document_code, int printer) {
  const std::optional<DocumentLayout> layout =
      FindDocumentLayout(LayoutType::kRequest, document_code);
  // Without a layout for the document code, the request template of index 0 is used.
  const int key = TemplateKey(kRequestTemplate, layout ? layout->template_index : 0);
  const DocumentPrintRecord record = NoticeRecord(request);

  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  PrintTemplateSection(job, key, TemplateSection::kHeader, record);
  std::vector<DetailRecord> lines = NoticeLines(request);
  PrintDocumentLayoutFields(LayoutType::kRequest, document_code, lines, job, false);
  PrintTemplateSection(job, key, TemplateSection::kFooter, record);
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(printer, nullptr);
}
