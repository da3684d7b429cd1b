#include "cash/reports/report_document.h"

#include <algorithm>

#include "cash/day_serials.h"
#include "cash/reports/report_columns.h"
#include "cash/reports/report_definition.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/current_date_time.h"
#include "printing/print_job.h"
#include "printing/print_templates.h"
#include "printing/template_line.h"
#include "shop/employee_identification.h"

namespace {

constexpr int kReportTemplate = TemplateKey(kReportHeaderTemplate, 0);
constexpr std::string_view kDefaultTemplate = "\\r0";
constexpr int kDayRangeColumns = 40;
constexpr int kRule = 1;

// A day without records has no serial, nor has a listing's empty day list.
int SerialOf(DayNumber day) { return day > 0 ? GetDaySerial(day) : 0; }

// A range without records ends with its first day as one with records, so that the report still
// runs over the range; that day has no records all the same, and takes no serial.
bool IsRangeWithoutRecords(const ReportDayList& days) {
  return days.size() >= 2 && days.back() == -days.front();
}

// Without a template of its own a report prints every sub-report, an empty line between two.
std::string DefaultTemplate(std::size_t sub_reports) {
  std::string text(kDefaultTemplate);
  for (std::size_t number = 1; number < sub_reports; ++number) text += Format("\n\\r%d", number);
  return text;
}

std::string DayRangeText(DayNumber first, DayNumber last) {
  return first == last ? Format("%s ", DateToText(first))
                       : Format("%s-%s ", DateToText(first), DateToText(last));
}

// Prints the sub-reports that the template names, where it names them.
void PrintTemplateText(const std::string& text,
                       const std::vector<std::vector<std::string>>& sub_reports, PrintJob& job,
                       const DocumentPrintRecord& record) {
  std::string pending;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char character = text[at];
    if (character == '\\' && at + 1 < text.size() && text[at + 1] == 'r') {
      std::size_t digits = 0;
      while (digits < 3 && at + 2 + digits < text.size() && text[at + 2 + digits] >= '0' &&
             text[at + 2 + digits] <= '9') {
        ++digits;
      }
      if (digits > 0) {
        if (!pending.empty()) PrintTemplateLine(job, pending, record);
        pending.clear();
        const std::size_t number = static_cast<std::size_t>(ParseInt(text.substr(at + 2, digits)));
        if (number < sub_reports.size()) {
          for (const std::string& line : sub_reports[number]) PrintTemplateLine(job, line, record);
        }
        at += 1 + digits;
        continue;
      }
    }
    if (character == '\n') {
      PrintTemplateLine(job, pending, record);
      pending.clear();
    } else if (static_cast<unsigned char>(character) >= ' ') {
      pending += character;
    }
  }
  if (!pending.empty()) PrintTemplateLine(job, pending, record);
}

}  // namespace

std::string GetDocumentTemplateText(int width, std::size_t sub_reports) {
  const RS_dictionary* dictionary = CurrentReportDictionary();
  if (dictionary == nullptr) return DefaultTemplate(sub_reports);
  for (const std::string& key : {Format("[text %d]", width), std::string("[text 40]")}) {
    if (auto text = dictionary->Find(key, ReportTextLanguage(*dictionary))) return *text;
  }
  return dictionary->Find("[text 40]", kDefaultLanguage).value_or(DefaultTemplate(sub_reports));
}

void PrintReportDayRanges(const ReportDayList& days, PrintJob& job) {
  job.AddSeparatorLine(kRule);
  std::vector<std::string> ranges;
  for (std::size_t at = 0; at < days.size();) {
    if (days[at] <= 0) {
      ++at;
      continue;
    }
    const DayNumber first = days[at];
    while (at + 1 < days.size() && days[at + 1] > 0) ++at;
    ranges.push_back(DayRangeText(first, days[at]));
    ++at;
  }
  if (ranges.empty()) return;
  std::string pending;
  for (const std::string& range : ranges) {
    if (pending.size() + range.size() > kDayRangeColumns) {
      job.AddCentredLine(StrTrim(pending));
      pending.clear();
    }
    pending += range;
  }
  job.AddCentredLine(StrTrim(pending));
  job.AddSeparatorLine(kRule);
}

DocumentPrintRecord PrintReportDocument(const std::vector<std::vector<std::string>>& sub_reports,
                                        const ReportDayList& days, PrintJob& job, int width) {
  RefreshCurrentDateTime();
  DocumentPrintRecord record;
  record.date_time = CurrentDate().date_time;
  record.employee_code = std::max(CurrentEmployee(), kNoEmployee);
  const bool numbered = !days.empty() && !IsRangeWithoutRecords(days);
  const int first = numbered ? SerialOf(days.front()) : 0;
  const int last = numbered ? SerialOf(days.back()) : 0;
  record.number = days.size() < 2 ? Format("%d", first) : Format("%d - %d", first, last);

  StartReport(job);
  PrintTemplateSection(job, kReportTemplate, TemplateSection::kHeader, record);
  PrintReportDayRanges(days, job);
  job.AddCentredLine(ReportTimeText("Printed %s, %02d:%02d\aLEN 40, timestamp"));
  job.AddSeparatorLine(kRule);
  PrintTemplateText(GetDocumentTemplateText(width, sub_reports.size()), sub_reports, job, record);
  PrintTemplateSection(job, kReportTemplate, TemplateSection::kFooter, record);
  job.AddCode(PrintJobCode::kEndDocument);
  return record;
}
