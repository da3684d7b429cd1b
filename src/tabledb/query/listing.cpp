/*
 * Turns a table into the lines of a listing: the header's lines first, then each row laid out by a
 * column description such as "8:C,30:T". ParseColumns reads that description once, and
 * PrintListing applies it to row after row, handing the row's fields from left to right to the
 * columns that show one. Columns and fields are matched by position alone.
 */
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/query/field_access.h"
#include "tabledb/query/value_format.h"
#include "tabledb/tabela.h"

namespace {

struct ListingColumn {
  int width = 0;
  std::string format;
  bool shows_field = true;
  bool translated = false;  // A T column.
};

std::vector<ListingColumn> ParseColumns(std::string_view columns) {
  std::vector<ListingColumn> parsed;
  for (const std::string& piece : Split(columns, ',')) {
    const std::string trimmed = StrTrim(piece);
    const std::size_t colon = trimmed.find(':');
    ListingColumn column;
    // Without a colon the substring is the whole piece, so "12" means width 12 and format C.
    column.width = ParseInt(trimmed.substr(0, colon));
    column.format = colon == std::string::npos ? "C" : trimmed.substr(colon + 1);
    const char kind =
        column.format.empty()
            ? 'C'
            : static_cast<char>(std::toupper(static_cast<unsigned char>(column.format[0])));
    column.shows_field = kind != 'S' && kind != 'N';
    column.translated = kind == 'T';
    parsed.push_back(std::move(column));
  }
  return parsed;
}

}  // namespace

std::vector<std::string> tabela::PrintListing(std::string_view header,
                                              std::string_view columns) const {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(header)) lines.push_back(StrTrimRight(line));

  const std::vector<ListingColumn> parsed = ParseColumns(columns);
  for (const RowView row : *this) {
    std::string text;
    int field = 0;
    for (const ListingColumn& column : parsed) {
      // S and N columns are formatted from a fixed 0 and leave `field` where it is: with
      // "5:N,10:C" the row's first field goes to the second column.
      if (!column.shows_field) {
        text += FormatValueBySpec(std::int64_t{0}, column.format, column.width);
      } else if (field < field_count()) {
        FieldValue value = GetFieldValue(row, field++, ValueKindOfFormat(column.format));
        if (column.translated) value = TranslateText(std::get<std::string>(value));
        text += FormatValueBySpec(value, column.format, column.width);
      } else {
        text += std::string(std::max(column.width, 0), ' ');  // A column without a field.
      }
    }
    // The text is split again, so a row whose values hold line breaks gives several lines.
    for (const std::string& line : SplitLines(text)) lines.push_back(StrTrimRight(line));
  }
  return lines;
}
