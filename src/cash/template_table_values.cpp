// The template codes that read the tables and the archived days: rm and rd, the names of the
// record's tables, da, the business day of its first request's session, and the numbers of the
// fiscal documents that listed its lines, for \OR.

#include <array>
#include <map>
#include <memory>
#include <set>

#include "cash/daily_records.h"
#include "core/format.h"
#include "core/text.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/template_line.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr int kMostDaysBack = 90;
constexpr std::size_t kSubDocumentLineWidth = 40;

struct SessionRange {
  std::int64_t first = 0;
  std::int64_t end = 0;  // The last session's number, which belongs to the next day.
};

// The day's first and last session numbers; none for a day without sessions.
std::optional<SessionRange> DaySessionRange(DayNumber day) {
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(day);
  const tabela* sessions = records ? records->FindTable("files.data.session") : nullptr;
  if (!sessions || sessions->size() == 0) return std::nullopt;
  return SessionRange{sessions->GetRowAt(0).Int("abs_number"),
                      sessions->GetRowAt(sessions->size() - 1).Int("abs_number")};
}

std::string GenericTableName(int number) {
  const Mesa* table = FindMesa(number);
  return table ? table->DisplayName(true) : std::string();
}

// The session ranges of the archived days already read, for the program's run.
std::map<DayNumber, SessionRange>& SessionRanges() {
  static std::map<DayNumber, SessionRange> ranges;
  return ranges;
}

DayNumber RecordDay(const DocumentPrintRecord& record) {
  const DocumentDateTime& time = record.date_time;
  return DateToDayNumber({time.year + 1900, time.month + 1, time.day});
}

// The business day of the session number (code da): today's when the live sessions hold it, else
// the archived day whose range holds it, going back at most 90 days.
int FindSessionDay(const DocumentPrintRecord& record, int session_number) {
  if (session.size() > 0 && session_number >= session.GetRowCopyAt(0).abs_number) {
    return GetLogicDate();
  }
  const DayNumber start = RecordDay(record);
  for (int back = 0; back < kMostDaysBack; ++back) {
    const DayNumber day = start - back;
    auto cached = SessionRanges().find(day);
    if (cached == SessionRanges().end()) {
      const std::optional<SessionRange> range = DaySessionRange(day);
      if (!range) continue;
      cached = SessionRanges().emplace(day, *range).first;
    }
    if (session_number >= cached->second.first && session_number < cached->second.end) {
      return day;
    }
  }
  return start - kMostDaysBack;
}

std::optional<std::string> ExpandTableCode(std::string_view code,
                                           const DocumentPrintRecord& record) {
  if (code == "rm") return GenericTableName(record.table_number);
  if (code == "rd") return GenericTableName(record.other_table_number);
  if (code == "da") {
    if (record.first_request_session == 0) return std::string(10, ' ');
    const PackedDate date = DayNumberToDate(FindSessionDay(record, record.first_request_session));
    return FormatTemplateDate(date.day, date.month, date.year);
  }
  return std::nullopt;
}

bool PrintDocumentNumbers(PrintJob& job, std::string& buffer, const DocumentPrintRecord& record) {
  if (record.business_day == 0) return true;
  if (!buffer.empty()) job.AddText(buffer);
  buffer.clear();
  const std::unique_ptr<DailyRecords> records = OpenDailyRecords(record.business_day);
  const tabela* relations = records ? records->FindTable("files.data.subdocdetail") : nullptr;
  const tabela* documents = records ? records->FindTable("files.data.fdochash") : nullptr;
  std::set<std::int64_t> numbers;
  if (relations) {
    for (int index = 0; index < relations->size(); ++index) {
      const RowView row = relations->GetRowAt(index);
      if (row.Int("process") == record.process_number) numbers.insert(row.Int("subnumber"));
    }
  }
  for (auto number = numbers.begin(); number != numbers.end(); ++number) {
    const std::array<FieldValue, 2> key = {
        std::int64_t{static_cast<int>(FiscalDocKind::kWorkingDocument)}, *number};
    const std::optional<RowView> document = documents ? documents->FindByKey(key) : std::nullopt;
    if (!document) continue;
    const std::string text = Format("%s %s/%s", StrTrim(document->Text("invoice_type")),
                                    StrTrim(document->Text("invoice_series")),
                                    StrTrim(document->Text("invoice_number")));
    if (buffer.size() + text.size() + 2 > kSubDocumentLineWidth && !buffer.empty()) {
      job.AddText(buffer);
      buffer.clear();
    }
    buffer += text;
    if (std::next(number) != numbers.end()) buffer += ", ";
  }
  if (!buffer.empty()) job.AddText(buffer);
  buffer.clear();
  return true;
}

const TemplateRecordCodesRegistration kRegistration{{ExpandTableCode, PrintDocumentNumbers}};

}  // namespace
