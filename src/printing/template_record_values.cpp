// The template values that come from the records: the FIELD and UID tags here, and the codes rm,
// rd and da and the sub-document numbers of \OR from the room that registered them.

#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "network/unique_code_requests.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/template_line.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/open_tables.h"
#include "tabledb/row_codec.h"

namespace {

constexpr std::size_t kMostFieldCharacters = 127;

// Integer attributes are decimal, "0x" hexadecimal or "0" octal.
int NumberAttribute(std::string_view tag, std::string_view name) {
  const std::optional<std::string> text = GetTagAttribute(tag, name);
  // A missing attribute counts as 0.
  return text ? ParseIntAnyBase(*text) : 0;
}

// Built on first use, so a registration object in another file can fill it during static
// initialisation, whichever file is initialised first.
TemplateRecordCodes& Registered() {
  static TemplateRecordCodes codes;
  return codes;
}

}  // namespace

TemplateRecordCodesRegistration::TemplateRecordCodesRegistration(TemplateRecordCodes codes) {
  // A later registration replaces both functions of an earlier one.
  Registered() = std::move(codes);
}

std::optional<std::string> ExpandTableRecordCode(std::string_view code,
                                                 const DocumentPrintRecord& record) {
  if (!Registered().table_record_code) return std::nullopt;
  return Registered().table_record_code(code, record);
}

bool PrintSubDocumentNumbers(PrintJob& job, std::string& buffer,
                             const DocumentPrintRecord& record) {
  // Counts as printed, so that the caller skips the letters and "\OR" does not appear as text.
  if (!Registered().sub_document_numbers) return true;
  return Registered().sub_document_numbers(job, buffer, record);
}

// Starts at the opening row and follows each name but the last as a foreign key: in "a.b.c", a and
// b lead from row to row and c is read from the last one.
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
    // The test for kNoField is needed beside the search: a key whose own field is not found would
    // otherwise match an unknown name.
    if (index == kNoField || foreign == keys.end()) return std::nullopt;
    const tabela* other = FindOpenTable(foreign->table);
    std::optional<Record> found = table->FindForeignRow(row, part);
    if (!other || !found) return std::nullopt;
    // Table and row must move together, since the next name is looked up in the one and followed
    // from the other.
    table = other;
    row = std::move(*found);
  }
  const int field = row.view().schema().FieldIndex(last);
  // An unknown last name gives empty text, which the tag's mask still shapes; a broken path gives
  // none and so the DEFAULT.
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
  // Without a business day there is no code, and the tag falls back to its DEFAULT.
  if (record.business_day <= 0) return std::nullopt;
  UidFields fields{.day = record.business_day,
                   .offset = NumberAttribute(tag, "OFFSET"),
                   .key = ParseInt64(id),
                   .issuer = NumberAttribute(tag, "ISSUER")};
  const std::optional<std::string> application = GetTagAttribute(tag, "APP");
  // Compared with case, unlike the tag's TYPE. Any other APP leaves meal, store and item at their
  // defaults.
  if (!application || *application == "ACCESSCONTROL") {
    fields.meal = record.meal;
    fields.store = record.store;
    fields.item = record.item_code;
  }
  return ComposeUidCode(fields,
                        GetTagAttribute(tag, "FORMAT").value_or(std::string(kDefaultUidLayout)));
}
