// The template values that come from the records of tables, sessions, documents and unique codes:
// the codes rm, rd and da, the sub-document numbers of \OR, and the FIELD and UID tags.

#include <array>
#include <map>
#include <set>

#include "cash/daily_records.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/template_line.h"
#include "service/tables/mesa.h"
#include "service/unique_codes.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/open_tables.h"
#include "tabledb/row_codec.h"

namespace {

constexpr int kMostDaysBack = 90;
constexpr std::size_t kMostFieldCharacters = 127;
constexpr std::string_view kDefaultUidLayout = "C557D0";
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

// Integer attributes are decimal, "0x" hexadecimal or "0" octal.
int NumberAttribute(std::string_view tag, std::string_view name) {
  const std::optional<std::string> text = GetTagAttribute(tag, name);
  return text ? ParseIntAnyBase(*text) : 0;
}

}  // namespace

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

std::optional<std::string> ExpandTableRecordCode(std::string_view code,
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

bool PrintSubDocumentNumbers(PrintJob& job, std::string& buffer,
                             const DocumentPrintRecord& record) {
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

std::optional<std::string> GetRecordFieldValue(std::string_view path,
                                               const DocumentPrintRecord& record) {
  if (!record.opening) return std::nullopt;
  const tabela* table = &fdocheader;
  Record row(fdocheader.schema(), ToRecord(*record.opening).view());
  std::vector<std::string> parts = Split(path, '.');
  if (parts.empty()) return std::nullopt;
  const std::string last = parts.back();
  parts.pop_back();
  for (const std::string& part : parts) {
    const auto& keys = table->info().foreign_keys;
    const int index = table->FieldIndex(part);
    const auto foreign = std::ranges::find_if(
        keys, [&](const ForeignKey& key) { return table->FieldIndex(key.field) == index; });
    if (index == kNoField || foreign == keys.end()) return std::nullopt;
    const tabela* other = FindOpenTable(foreign->table);
    std::optional<Record> found = table->FindForeignRow(row, part);
    if (!other || !found) return std::nullopt;
    table = other;
    row = std::move(*found);
  }
  const int field = row.view().schema().FieldIndex(last);
  if (field == kNoField) return std::string();
  if (row.view().schema().fields()[static_cast<std::size_t>(field)].spec.type ==
      FieldType::kMoney) {
    return FormatMoney(row.view().Double(field));
  }
  const std::string text = StrTrim(row.view().Text(field));
  return text.substr(0, std::min(text.size(), kMostFieldCharacters));
}

std::optional<std::string> ExpandUidTag(std::string_view tag, std::string_view id,
                                        const DocumentPrintRecord& record) {
  if (record.business_day <= 0) return std::nullopt;
  UidFields fields{.day = record.business_day,
                   .offset = NumberAttribute(tag, "OFFSET"),
                   .key = ParseInt(id),
                   .issuer = NumberAttribute(tag, "ISSUER")};
  const std::optional<std::string> application = GetTagAttribute(tag, "APP");
  if (!application || *application == "ACCESSCONTROL") {
    fields.meal = record.meal;
    fields.store = record.store;
    fields.item = record.item_code;
  }
  return ComposeUidCode(fields,
                        GetTagAttribute(tag, "FORMAT").value_or(std::string(kDefaultUidLayout)));
}
