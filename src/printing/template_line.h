#pragma once

// The template line language: field codes after a backslash, print codes ("\s0" to "\s9", "\b0"
// to "\b9"), block codes that print several lines, and field tags between "<!" and "!>" with
// alignment and masks. A tag's value is printed as plain text: only the template's own text is
// read for codes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PrintJob;
struct DocumentPrintRecord;

// The company-data codes set their number's bit, "nd" bit 27, "dh" bit 29 and "sc" bit 30. The
// table-document printer clears it before a header and then checks what the template printed.
extern std::uint32_t PrintedFieldsMask;

// Expands the line's field tags and prints it, ending with a Line Feed. A line whose tags do not
// read is printed as it stands.
void PrintTemplateLine(PrintJob& job, std::string_view line, const DocumentPrintRecord& record);

// A run of an expanded line: the template's own text, or a tag's value.
struct TemplatePiece {
  std::string text;
  bool is_value = false;
  bool operator==(const TemplatePiece&) const = default;
};
using TemplatePieces = std::vector<TemplatePiece>;

// Prints the pieces as one line of the language, ending with a Line Feed.
void PrintTemplateText(PrintJob& job, const TemplatePieces& line,
                       const DocumentPrintRecord& record);
// The value of a field code; none when the letters are no field code or are a block code.
std::optional<std::string> ExpandTemplateCode(std::string_view letters,
                                              const DocumentPrintRecord& record);
// None when a tag has no TYPE or no ID, or an unknown TYPE.
std::optional<TemplatePieces> ExpandFieldTags(std::string_view line,
                                              const DocumentPrintRecord& record);
// The value of the attribute in the tag that begins at `tag`.
std::optional<std::string> GetTagAttribute(std::string_view tag, std::string_view name);
// Aligns the value and lays the mask over it; without a mask the value stands.
std::string AlignAndMask(std::string_view value, std::string_view align,
                         std::optional<std::string_view> mask);
// "dd/mm/yy", or with YEAR20 "dd/mm/yyyy".
std::string FormatTemplateDate(int day, int month, int year);

// The codes whose values come from the site's tables and settings.
std::optional<std::string> ExpandTableTemplateCode(std::string_view code,
                                                   const DocumentPrintRecord& record);
// Whether the block code (\FP, \FM, \TI, \BC, \OR) was printed. `buffer` holds the line so far.
bool PrintTemplateBlock(PrintJob& job, std::string_view code, std::string& buffer,
                        const DocumentPrintRecord& record);

// The codes of table records and sessions: rm, rd and da. None without a registration.
std::optional<std::string> ExpandTableRecordCode(std::string_view code,
                                                 const DocumentPrintRecord& record);
// The numbers of the fiscal documents that listed the process's lines, for \OR. Without a
// registration nothing is printed.
bool PrintSubDocumentNumbers(PrintJob& job, std::string& buffer, const DocumentPrintRecord& record);

// Those two read the tables and the archived days of the rooms above, which register them once in
// their own file (cash/template_table_values.cpp):
//
//   const TemplateRecordCodesRegistration kRegistration{{ExpandCode, PrintNumbers}};
struct TemplateRecordCodes {
  std::function<std::optional<std::string>(std::string_view code, const DocumentPrintRecord&)>
      table_record_code;
  std::function<bool(PrintJob&, std::string& buffer, const DocumentPrintRecord&)>
      sub_document_numbers;
};
class TemplateRecordCodesRegistration {
 public:
  explicit TemplateRecordCodesRegistration(TemplateRecordCodes codes);
};
// A FIELD tag's value: the path's last name is a field of the record's opening row, reached through
// the foreign rows that the names before it lead to; none when a row is missing.
std::optional<std::string> GetRecordFieldValue(std::string_view path,
                                               const DocumentPrintRecord& record);
std::optional<std::string> ExpandUidTag(std::string_view tag, std::string_view id,
                                        const DocumentPrintRecord& record);
