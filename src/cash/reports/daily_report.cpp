/*
 * Prints the report of a business day by framing the daily totals with a template's header and
 * footer. The day's tables are read once and serve both the ordinary totals and, if needed, those
 * of the external records. One document record, filled at the start, feeds the header and the
 * footer and goes along with the job when it is sent.
 */
#include "cash/reports/daily_report.h"

#include "cash/day_serials.h"
#include "cash/reports/report_amounts.h"
#include "cash/reports/report_columns.h"
#include "core/format.h"
#include "core/settings.h"
#include "core/translation.h"
#include "printing/current_date_time.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "printing/system_printer.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/site.h"

namespace {

constexpr int kDailyReportTemplateKey = TemplateKey(kDailyReportTemplate, 0);
constexpr std::size_t kMaxNameText = 31;
constexpr std::size_t kMaxTotalText = 15;

// The current time is refreshed before it is read. The texts are cut to 31 and 15 characters, so a
// total of 18 characters would lose its last three.
DocumentPrintRecord DailyReportRecord(DayNumber day) {
  RefreshCurrentDateTime();
  DocumentPrintRecord record;
  record.date_time = CurrentDate().date_time;
  record.terminal = POSTO;
  record.document_type = TranslateText("DAILY REPORT\acontrol data").substr(0, kMaxNameText);
  record.number = Format("%d", GetDaySerial(day));
  record.total_text = FormatReportAmount(GetRunningGrandTotal(day)).substr(0, kMaxTotalText);
  return record;
}

// One area with the option is enough, and the search stops there.
bool AnyAreaKeepsExternalRecords() {
  for (const AreaRow& area : gtrltloc) {
    if (area.mloc_autf.Has(AreaOption::kExternalSoftwareRecords)) return true;
  }
  return false;
}

}  // namespace

void PrintDailyReport(DayNumber day, const DailyTotalsOptions& options, bool final, int printer) {
  // Must come before the record is built, because the record already holds a formatted amount.
  SetReportCurrencyMode(day);
  const DocumentPrintRecord record = DailyReportRecord(day);
  const DayTables tables = ReadDayTables(day);
  const PaperLanguage paper;
  PrintJob job;
  StartReport(job);
  PrintTemplateSection(job, kDailyReportTemplateKey, TemplateSection::kHeader, record);
  job.AddDoubleCentredLine(TranslateText(final || day < GetLogicDate() ? "REPORT" : "PRE-REPORT"));
  job.AddDoubleCentredLine(TranslateText("OF DAY"));
  job.AddSeparatorLine(1);
  job.AddCentredLine(TranslateText("day %s", DateToText(day)));
  job.AddSeparatorLine(1);
  PrintDailyTotals(job, tables, options, false);
  if (AnyAreaKeepsExternalRecords()) {
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddSeparatorLine(1);
    job.AddCodeByte(PrintJobCode::kLineFeed);
    job.AddLine(TranslateText("Records treated with external software:"));
    job.AddCodeByte(PrintJobCode::kLineFeed);
    PrintDailyTotals(job, tables, options, true);
  }
  PrintTemplateSection(job, kDailyReportTemplateKey, TemplateSection::kFooter, record);
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(printer == -1 ? GetSystemPrinter() : printer, &record);
}
