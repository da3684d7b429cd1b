/*
 * Prints a day's chosen documents as one print job, and builds the short text that names a
 * document's kind. PrintRecordReport writes a heading and the filter, then walks the processes
 * grouped by series, with a row for each listed document and, as the detail bits ask, its body,
 * payments and tax summary. Bodies and tax lines come from a Mesa loaded from the day's records,
 * which prints into the same job. The count and total build up along the way and are printed last,
 * before the job is sent.
 */
#include "cash/record_report.h"

#include <set>
#include <vector>

#include "cash/consulted_registers.h"
#include "cash/daily_records.h"
#include "core/company.h"
#include "core/country.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/current_date_time.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "printing/template_line.h"
#include "service/closing/document_printing.h"
#include "service/closing/table_hold.h"
#include "service/tables/mesa.h"
#include "shop/cashier_movements.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "shop/tax_numbers.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr int kReportTemplate = TemplateKey(6, 0);

// Gives an empty string for a type without a code here, and RecordKindText then leaves the kind
// blank. The manual type is tested first, so its code does not come from the type's traits.
std::string PortugueseKind(int type) {
  if (type == kManualInvoiceType) return "FTM";
  const std::string_view invoice_type = TraitsOfDocumentType(type).invoice_type;
  return invoice_type == "FT" || invoice_type == "FS" ? std::string(invoice_type) : std::string();
}

// The details are bits: kAll is 3, so it answers true for kMovements (1) and for kPayments (2),
// where a comparison with == would miss it.
bool Has(RecordDetail detail, RecordDetail bit) {
  return (static_cast<int>(detail) & static_cast<int>(bit)) != 0;
}

// Types 2 and 5 are tested first, so they print as invoices whatever the credit test says of them.
DocumentKind BodyKind(int type) {
  if (type == 2 || type == 5) return DocumentKind::kInvoice;
  if (IsCreditDocumentType(type)) return DocumentKind::kConsultation;
  return DocumentKind::kReceipt;
}

}  // namespace

std::string RecordKindText(const DocumentHeaderRow& header) {
  const int type = header.doc_type;
  std::string text;
  if (type == 17 || type == 18) {
    text = "NC ";
  } else {
    // The order of these tests decides: a cancelled invoice reads "DBT " or "TD " and never
    // reaches the invoice text.
    if (header.canceled) {
      text = IsCreditDocumentType(type) ? "TD " : "DBT ";
    } else if (IsInvoiceDocumentType(type)) {
      text = TranslateText("Inv.\aLEN 4");
    } else if (type == 8) {
      text = "EXT ";
    } else if (IsCreditDocumentType(type)) {
      text = "TD ";
    } else if (type == 0) {
      text = "VOID";
    } else if (type != 10) {
      text = TranslateText("Rec.\aLEN 4");
    }
    // The country's text replaces the one chosen above, even when it is empty. An "FT" type that
    // counts as an invoice becomes "FTC ", while types 17 and 18 do not pass here and keep "NC ".
    if (HasCountryFeature(CountryFeature::kPortugueseRules)) {
      text = PortugueseKind(type);
      if (!text.empty()) {
        if (IsInvoiceDocumentType(type)) text += "C";
        text += " ";
      }
    }
  }
  if (header.canceled) text += "*";
  return text;
}

// The filter is used just for the lines under the heading. The caller has already chosen the
// processes, and none is dropped here for failing it.
void PrintRecordReport(int printer, const DailyRecords& records, const RegistersFilter& filter,
                       std::span<const int> processes, RecordDetail detail) {
  // The documents it lists print in the paper's language, and so does the report around them.
  const PaperLanguage paper;
  // The casts are unchecked, so each row type named here must be the one that the records' table
  // really holds.
  const auto* headers = static_cast<const Table<DocumentHeaderRow>*>(records.fdocheader());
  const auto* signatures = static_cast<const Table<FiscalDocRef>*>(records.fdochash());
  const auto* payments = static_cast<const Table<FooterRow>*>(records.fdocfooter());
  if (headers == nullptr || signatures == nullptr || payments == nullptr || processes.empty()) {
    return;
  }
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  RefreshCurrentDateTime();
  DocumentPrintRecord heading;
  heading.date_time = CurrentDate().date_time;
  heading.terminal = POSTO;
  PrintTemplateSection(job, kReportTemplate, TemplateSection::kHeader, heading);
  job.AddDoubleCentredLine(TranslateText("RECORD REPORT\aLEN C20"));
  job.AddDoubleCentredLine(DateToText(records.day()));
  job.AddCodeByte(PrintJobCode::kLineFeed);

  std::vector<std::string> filter_lines;
  if (filter.employee != 0) {
    filter_lines.push_back(TranslateText("Employee: %s\aLEN 40", filter.employee_text));
  }
  // A limit is printed only where it narrows the report, so these bounds must equal the values
  // that mean no limit: 0 to 99999 prints nothing, 10 to 99999 prints the line.
  if (filter.first_table != 0 || filter.last_table != 99999) {
    filter_lines.push_back(
        TranslateText("Tables: %d a %d\aLEN 40", filter.first_table, filter.last_table));
  }
  if (filter.first_hour != 0 || filter.end_hour != 24) {
    filter_lines.push_back(
        TranslateText("Hours: %d:00 a %d:00\aLEN 40", filter.first_hour, filter.end_hour));
  }
  if (filter.first_document != 0 || filter.last_document != 99999999) {
    filter_lines.push_back(
        TranslateText("Documents: %d a %d\aLEN 40", filter.first_document, filter.last_document));
  }
  if (filter.area != 0)
    filter_lines.push_back(TranslateText("Local: %s\aLEN 40", filter.area_text));
  for (const std::string& line : filter_lines) job.AddLine(line);
  if (!filter_lines.empty()) job.AddCodeByte(PrintJobCode::kLineFeed);

  job.AddCodeByte(PrintJobCode::kUnderline);
  job.AddText(TranslateText("Type      Doc Tabl Emp  Hour       Value\aLEN 40"));
  job.AddCodeByte(PrintJobCode::kUnderlineOff);
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCodeByte(PrintJobCode::kRule);

  // Runs parallel to processes: series[i] belongs to processes[i]. It is filled once because the
  // grouping below compares the series many times.
  std::vector<std::string> series(processes.size());
  for (std::size_t i = 0; i < processes.size(); ++i) {
    series[i] = GetRowDocumentSeries(*signatures, processes[i]);
  }
  std::vector<bool> printed(processes.size());
  int count = 0;
  double total = 0;
  bool cancelled_shown = false;
  // Groups come in the order of their first document, and documents keep their order within a
  // group. Processes with series A, B, A print as the first and third under A, then the second
  // under B.
  for (std::size_t group = 0; group < processes.size(); ++group) {
    if (printed[group]) continue;
    job.EndTable();
    job.AddCodeByte(PrintJobCode::kEmphasis);
    job.AddText(series[group]);
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddCodeByte(PrintJobCode::kEmphasisOff);
    for (std::size_t i = group; i < processes.size(); ++i) {
      if (printed[i] || series[i] != series[group]) continue;
      // Marked before the header is looked up, so a process without a header, or of a type that is
      // not listed, is passed over once and not met again.
      printed[i] = true;
      const std::optional<DocumentHeaderRow> header = headers->FindByKey(processes[i]);
      if (!header || !IsListedDocumentType(header->doc_type)) continue;
      Mesa work;
      work.Reset(header->table_id, header->local, true);
      // The rows need only the header; the document's lines are loaded just when a body or a tax
      // summary will use them.
      if (detail != RecordDetail::kNone) {
        static_cast<void>(records.LoadDocument(work, header->process));
        // A cancelled document is shown reversed: a quantity of 2 becomes -2 in each part of a
        // line, and Recompute must follow so that the body and the tax summary built from these
        // lines agree with it.
        if (header->canceled) {
          for (LinhaDetalhe& line : work.lines.lines) {
            line.ForEachPart([](LineData& part) { part.qnt = -part.qnt; });
          }
          work.lines.Recompute();
        }
      }
      std::string value = FormatMoney(header->total);
      // A cancelled document is counted but its value stays out of the total: one of 10.00 and a
      // cancelled one of 4.00 give 2 records and 10.00.
      if (header->canceled) {
        value = Format("[%s*]", value);
        cancelled_shown = true;
      } else {
        total += header->total;
      }
      // The widths with their spaces add up to 40 columns, as the column titles do:
      // 5+8+1+4+1+3+1+5+1+11.
      const std::string row =
          Format("%5s% 8d %4d %3d %5s %11s", RecordKindText(*header), header->doc_number,
                 header->table_id, header->closing_emp, header->closing_hour, value);
      ++count;
      if (!Has(detail, RecordDetail::kMovements)) {
        job.AddTableRow(row);
      } else {
        job.AddCodeByte(PrintJobCode::kLineFeed);
        job.AddLine(row);
        if (HasCountryFeature(CountryFeature::kCompanyLineOnRecordReport)) {
          job.AddLine(Format("%s %s", Company.taxpayer_number, Company.name));
        }
        if (const std::optional<CashierMovement> movement = FindFirstMovementByPayMethod(
                DocTypeToCashierOperation(header->doc_type), *header, records);
            movement && !StrIsBlank(movement->nif)) {
          std::string number = movement->nif;
          const TaxNumberLookup buyer = LookupTaxNumber(number);
          job.AddLine(TranslateText("FN: %s %s\afiscal number", movement->nif, buyer.name));
          job.AddLine(Format("    %s", buyer.address));
        }
        // The body goes into the report's own job, so that everything leaves in one piece with the
        // Send at the end.
        DocumentPrint print{
            .doc_type = header->doc_type,
            .counter = {.doc_series = series[i], .value = header->doc_number},
            .employee = header->closing_emp,
            .origin = ThisTerminalOrigin(),
            .client = header->client_code,
            .payment_method = work.AreaPrintMode(),
            .terminal = POSTO,
            .options = static_cast<int>(DocumentPrintOption::kFilledByCaller) |
                       static_cast<int>(DocumentPrintOption::kNoTotals) |
                       static_cast<int>(DocumentPrintOption::kKeepJob),
            .job = &job,
        };
        work.PrintDocument(BodyKind(header->doc_type), print);
      }
      // Payments take the opposite sign for a cancelled document, in step with its reversed lines.
      if (Has(detail, RecordDetail::kPayments)) {
        for (const FooterRow& payment : payments->RowsWithKey(header->process)) {
          const std::string method = paymentmethod.RowOrEmpty(payment.pay_method).name;
          job.AddTableRow(
              Format("%2d %-20s %16s", payment.pay_method, method,
                     FormatMoney(header->canceled ? -payment.pay_value : payment.pay_value)));
        }
        job.EndTable();
        DocumentPrintRecord summary;
        for (const VatSummaryEntry& entry : work.lines.BuildVatSummary()) {
          summary.tax_lines.push_back(
              {.rate = entry.rate, .amount_with_tax = entry.amount, .tax_amount = entry.tax});
        }
        PrintTemplateLine(job, "\\ti", summary);
      }
    }
  }
  // Without detail the last thing added was a table row, so the table is ended before the totals;
  // otherwise a blank line parts them from the last document.
  if (detail == RecordDetail::kNone) {
    job.EndTable();
  } else {
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
  job.AddLine(TranslateText("%5d Records       %20s\aLEN 40", count, FormatMoney(total)));
  if (cancelled_shown) job.AddLine(TranslateText("* Canceled documents"));
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(printer, nullptr);
}
