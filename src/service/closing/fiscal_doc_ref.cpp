/*
 * Turns a document's header and lines into its fiscal record, and formats that record's printed
 * number. The total comes from the lines, while the type, date and number come from the header.
 * Nothing is signed or stored here.
 */
#include "service/closing/fiscal_doc_ref.h"

#include "core/dates.h"
#include "core/format.h"
#include "core/text.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/product_facts.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr std::size_t kInvoiceNumberSize = 10;
constexpr std::size_t kManualSeriesSize = 9;

}  // namespace

int FiscalDocumentSign(int doc_type) { return IsCreditDocumentType(doc_type) ? -1 : 1; }

void FiscalDocRef::SetNumber(int value) {
  // Keeps the first ten characters, enough for any non-negative 32-bit value.
  invoice_number = Format("%d", value).substr(0, kInvoiceNumberSize);
}

FiscalDocRef BuildFiscalDocRef(const DocumentHeaderRow* header, const ListaDetalhe& lines,
                               std::optional<std::string_view> related,
                               std::optional<DayAndTime> entered,
                               std::optional<std::string_view> series) {
  FiscalDocRef record{};
  if (!header) return record;
  double gross = 0;
  for (const LinhaDetalhe& line : lines.lines) {
    // Withholding lines stay out of the gross total, so it can differ from the plain sum of the
    // lines.
    if (!HasProductType(line.product_code, ProductType::kWithholding)) gross += line.NetValue();
  }
  const int doc_type = header->doc_type;
  record.doc_type = doc_type != 0 ? FiscalDocKind::kInvoice : FiscalDocKind::kWorkingDocument;
  record.invoice_type = std::string(TraitsOfDocumentType(doc_type).invoice_type);
  // Credit types flip the sign: lines that sum to -12.5 are recorded as "12.50".
  gross *= FiscalDocumentSign(doc_type);
  record.invoice_date = DateToIsoText(header->doc_date);
  // The entry date is when the document was made, so that within a series it never goes back,
  // though a bill closed after midnight keeps the business day as its date.
  record.system_entry_date = entered
                                 ? MomentToIsoText(*entered)
                                 : Format("%sT%s:00", record.invoice_date, header->closing_hour);
  const std::string own_series =
      series ? std::string(series->substr(0, kSeriesLength)) : GetDefaultDocumentSeries();
  // The "M" goes on after the series has been cut to length, so series "001" becomes "M001" on a
  // manual invoice.
  record.invoice_series = Format("%s%s", doc_type == kManualInvoiceType ? "M" : "", own_series);
  record.SetNumber(header->doc_number);
  record.gross_total = Format("%0.2f", gross);
  record.key_version = 1;
  if (related && (doc_type == kManualInvoiceType || IsCreditDocumentType(doc_type))) {
    // Splits at the last slash: "A/1/45" gives series "A/1" and number 45. Without a slash the
    // whole text is read as the number, and with "/45" the series stays empty.
    const std::size_t slash = related->rfind('/');
    const std::string_view number =
        slash == std::string_view::npos ? *related : related->substr(slash + 1);
    if (slash != std::string_view::npos && slash > 0) {
      record.manual_series = std::string(related->substr(0, std::min(slash, kManualSeriesSize)));
    }
    record.manual_number = ParseInt(number);
  }
  return record;
}

std::string FormatFiscalDocNumber(const FiscalDocRef& record) {
  return Format("%s %s/%s", record.invoice_type, record.invoice_series, record.invoice_number);
}
