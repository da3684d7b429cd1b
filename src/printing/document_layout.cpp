/*
 * Turns detail records into printer text and codes by the rows a site keeps in `gtrltcdc`.
 * PrintDocumentLayoutFields is the main path: it finds the layout row, prints the headings, sorts
 * the records, wraps long names and hands each line to FormatLayoutLine. That one places the
 * fields in a row of character cells and then sends the cells as runs of text with equal
 * attributes. The headings go through the same formatting as the details, so both stand in the
 * same columns. A field is printed only if its type enables it and the site has a row for it.
 */
#include "printing/document_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/country.h"
#include "core/error_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/dictionary/printing.h"

namespace {

constexpr int kLayoutRow = 0;
constexpr int kMaxColumns = 127;
// Below this width the whole line is printed in double size.
constexpr int kNarrowColumns = 30;
// A special line's text starts at this column, counted from 0.
constexpr int kSpecialLineColumn = 5;

// In the order of LayoutField, since the lookup is by field number - 1: an entry out of place
// would give its neighbours' headings.
constexpr std::array<LayoutFieldInfo, kLayoutFieldCount> kFields = {{
    {"Quantity", "Qty", 7},
    {"Short Name", "Name", 15},
    {"Product", "Product", 38},
    {"Code", "Cod", 6},
    {"Unit Price", "Unit", 15},
    {"Total Price", "Total", 15},
    {"Tax Code", "VAT", 2},
    {"Tax", "VAT", 7},
    {"Sub-total", "SubT\aSubtotal", 15},
}};

// By layout type, then field number - 1.
std::array<std::array<bool, kLayoutFieldCount>, 2> enabled_fields = {{
    {true, true, true, true, true, true, false, false, true},
    {true, true, true, true, true, true, true, true, false},
}};

int TypeCode(LayoutType type) { return static_cast<int>(type); }

// None when the site's layout has no row for the field, which is how a site leaves a column out.
std::optional<LayoutFieldRow> FieldRow(LayoutType type, int number, LayoutField field) {
  return gtrltcdc.FindByKey(TypeCode(type), number, static_cast<int>(field));
}

struct Attribute {
  bool bold = false;
  bool double_size = false;
  bool operator==(const Attribute&) const = default;
};

// One column of the line. A double-size character fills two cells, so that columns are still
// counted in normal widths while the line is put together.
struct Cell {
  char character = ' ';
  Attribute attribute;
  bool second_half = false;  // The right half of a double-size character.
};

// Sends codes only for what differs, so `from` must be the state the printer is really in.
void SwitchAttribute(PrintJob& job, Attribute from, Attribute to) {
  if (from.bold != to.bold) {
    job.AddCode(to.bold ? PrintJobCode::kEmphasis : PrintJobCode::kEmphasisOff);
  }
  if (from.double_size != to.double_size) {
    job.AddCode(to.double_size ? PrintJobCode::kDoubleSize : PrintJobCode::kDoubleSizeOff);
  }
}

// Columns in the row count from 1, cells from 0. "Tea" right-aligned in a field of size 8 at
// column 10 gets a padding of 5 and starts at cell 10 - 1 + 5 = 14. In double size the padding is
// 10, and the characters stand in cells 19, 21 and 23.
void PlaceField(std::vector<Cell>& cells, const LayoutFieldRow& row, std::string_view text,
                bool narrow) {
  const int width = std::max(0, row.cd_size);
  // Cut before the padding is worked out, so that the padding cannot be negative.
  text = text.substr(0, static_cast<std::size_t>(width));
  const int length = static_cast<int>(text.size());
  const Attribute attribute{.bold = (row.cd_flags & kFieldBold) != 0,
                            .double_size = !narrow && (row.cd_flags & kFieldDoubleSize) != 0};
  const int alignment = row.cd_flags & kAlignmentMask;
  // An alignment that is neither left nor centred counts as right, also when no alignment bit is
  // set. Centring rounds down: 3 characters in 8 get 2 spaces before them.
  int padding = alignment == kAlignLeft      ? 0
                : alignment == kAlignCentred ? (width - length) / 2
                                             : width - length;
  if (attribute.double_size) padding *= 2;
  const int columns = static_cast<int>(cells.size());
  int column = row.cd_col - 1 + padding;
  for (const char character : text) {
    const int span = attribute.double_size ? 2 : 1;
    // A double-size character needs both its cells; one that would fit only by half at the line's
    // end is left out with the rest of the text. A start before the line drops the whole field.
    if (column < 0 || column + span > columns) break;
    cells[column] = {character, attribute, false};
    if (attribute.double_size) cells[column + 1] = {' ', attribute, true};
    column += span;
  }
}

}  // namespace

const LayoutFieldInfo& GetLayoutFieldInfo(LayoutField field) {
  return kFields[static_cast<int>(field) - 1];
}

bool IsLayoutFieldEnabled(LayoutType type, LayoutField field) {
  return enabled_fields[TypeCode(type)][static_cast<int>(field) - 1];
}

// Touches the request row of the table only, so bills keep their prices under every country's
// rules.
void ApplyCountryDocumentRules() {
  const bool prices = !HasCountryFeature(CountryFeature::kPortugueseRules);
  for (const LayoutField field :
       {LayoutField::kUnitPrice, LayoutField::kTotalPrice, LayoutField::kSubtotal}) {
    enabled_fields[TypeCode(LayoutType::kRequest)][static_cast<int>(field) - 1] = prices;
  }
}

std::optional<DocumentLayout> FindDocumentLayout(LayoutType type, int number) {
  // The layout row uses the columns of a field row in another sense: cd_col is the line's width,
  // cd_size the number of copies and cd_flags the options.
  const std::optional<LayoutFieldRow> row = gtrltcdc.FindByKey(TypeCode(type), number, kLayoutRow);
  if (!row) return std::nullopt;
  const Flags<LayoutOption> options = Flags<LayoutOption>::FromBits(row->cd_flags);
  // Without kCopiesSet, or with a size below 1, one copy is printed. A template value of 3 gives
  // index 2; both 0 and 1 give index 0.
  return DocumentLayout{
      .columns = row->cd_col,
      .copies = options.Has(LayoutOption::kCopiesSet) && row->cd_size >= 1 ? row->cd_size : 1,
      .options = options,
      .template_index = std::max(0, (row->cd_flags & kTemplateIndexMask) - 1),
  };
}

void FormatLayoutLine(PrintJob& job, LayoutType type, int number, const DetailRecord& record,
                      int columns, bool special) {
  columns = std::clamp(columns, 0, kMaxColumns);
  // A narrow line is in double size from end to end, so PlaceField is told to ignore the field's
  // own double-size flag and each character keeps to one cell.
  const bool narrow = !special && columns < kNarrowColumns;
  std::vector<Cell> cells(static_cast<std::size_t>(columns));
  if (special) {
    const std::string& text = record[LayoutField::kProduct];
    // A special line needs no field row: its text is cut at the line's width alone. On 40 columns,
    // 35 characters fit.
    for (int i = 0; i < static_cast<int>(text.size()) && kSpecialLineColumn + i < columns; ++i) {
      cells[kSpecialLineColumn + i].character = text[i];
    }
  } else {
    for (int field = 1; field <= kLayoutFieldCount; ++field) {
      const auto which = static_cast<LayoutField>(field);
      if (!IsLayoutFieldEnabled(type, which)) continue;
      if (const std::optional<LayoutFieldRow> row = FieldRow(type, number, which)) {
        PlaceField(cells, *row, record[which], narrow);
      }
    }
  }

  // The margins take the attributes of the text beside them, so that they switch only once.
  const auto is_text = [](const Cell& cell) { return cell.character != ' ' || cell.second_half; };
  const auto first = std::ranges::find_if(cells, is_text);
  if (first != cells.end()) {
    const auto last = std::ranges::find_if(cells.rbegin(), cells.rend(), is_text);
    for (auto cell = cells.begin(); cell != first; ++cell) cell->attribute = first->attribute;
    for (auto cell = cells.rbegin(); cell != last; ++cell) cell->attribute = last->attribute;
  }

  // Sent outside the cells' attributes, which stay at normal size on a narrow line, so no switch
  // between fields can end the double size too early.
  if (narrow) job.AddCode(PrintJobCode::kDoubleSize);
  Attribute current;
  std::string pending;
  for (const Cell& cell : cells) {
    // The printer fills both columns itself from the one double-size character, so the right half
    // sends nothing.
    if (cell.second_half) continue;
    if (cell.attribute != current) {
      // Text gathered so far belongs to the old attributes and must go out before the codes that
      // change them.
      if (!pending.empty()) job.AddText(std::exchange(pending, {}));
      SwitchAttribute(job, current, cell.attribute);
      current = cell.attribute;
    }
    pending += cell.character;
  }
  if (!pending.empty()) job.AddText(pending);
  // Every call starts by taking the printer to be in plain text, so each line has to leave it that
  // way.
  SwitchAttribute(job, current, Attribute{});
  if (narrow) job.AddCode(PrintJobCode::kDoubleSizeOff);
}

// Fills a record with names instead of values and formats it as a detail line, so headings follow
// each field's column, alignment and attributes.
void PrintLayoutHeadings(LayoutType type, int number, PrintJob& job, int columns) {
  DetailRecord headings;
  for (int field = 1; field <= kLayoutFieldCount; ++field) {
    const auto which = static_cast<LayoutField>(field);
    if (!IsLayoutFieldEnabled(type, which)) continue;
    const std::optional<LayoutFieldRow> row = FieldRow(type, number, which);
    if (!row) continue;
    const LayoutFieldInfo& info = GetLayoutFieldInfo(which);
    std::string name = TranslateText(info.name);
    // The short name stands in when the translated one is wider than the field: "Quantity" has 8
    // characters, so a size of 7 gives "Qty" if neither is changed by translation.
    if (static_cast<int>(name.size()) > row->cd_size) name = TranslateText(info.short_name);
    headings[which] = name.substr(0, static_cast<std::size_t>(info.default_width));
  }
  job.AddCode(PrintJobCode::kUnderline);
  FormatLayoutLine(job, type, number, headings, columns, false);
  job.AddCode(PrintJobCode::kUnderlineOff);
  job.AddCode(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kRule);
}

namespace {

// The text in pieces of at most `width`, broken between words where it can be; each piece after
// the first keeps the indent of the first.
std::vector<std::string> WrapToWidth(std::string_view text, int width) {
  std::vector<std::string> pieces;
  // Text that fits, or a field without width, comes back whole as the single piece.
  if (width <= 0 || static_cast<int>(text.size()) <= width) return {std::string(text)};
  const std::size_t indent = std::min(text.find_first_not_of(' '), text.size());
  // An indent as wide as the field is not repeated: it would leave no room on any later piece, and
  // the loop would never use up the text.
  const std::string margin(indent < static_cast<std::size_t>(width) ? indent : 0, ' ');
  std::string_view rest = text.substr(indent);
  std::string line(text.substr(0, indent));
  while (!rest.empty()) {
    const std::size_t room =
        static_cast<std::size_t>(width) - std::min(line.size(), std::size_t(width));
    if (rest.size() <= room) {
      line += rest;
      break;
    }
    // Looks one character past the room, so that a word ending right at the edge stays whole:
    // "Green tea cup" at width 9 has its last space at 9 and gives "Green tea" and "cup". A word
    // with no space to break at is cut at the edge.
    std::size_t cut = rest.substr(0, room + 1).rfind(' ');
    if (cut == std::string_view::npos || cut == 0) cut = room;
    line += StrTrim(rest.substr(0, cut));
    pieces.push_back(std::move(line));
    rest = rest.substr(cut);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    line = margin;
  }
  if (!StrIsBlank(line)) pieces.push_back(std::move(line));
  return pieces;
}

// A product's name longer than its field goes on below it, on lines of its own, rather than
// being cut: the paper names what was sold.
std::vector<DetailRecord> WithNamesWrapped(LayoutType type, int number, DetailRecord record) {
  std::vector<DetailRecord> lines;
  if (!record.special) {
    for (const LayoutField field : {LayoutField::kProduct, LayoutField::kShortName}) {
      if (!IsLayoutFieldEnabled(type, field)) continue;
      const std::optional<LayoutFieldRow> row = FieldRow(type, number, field);
      if (!row) continue;
      const std::vector<std::string> pieces = WrapToWidth(record[field], row->cd_size);
      for (std::size_t i = 1; i < pieces.size(); ++i) {
        // Both names share the lines below: piece i of each goes on line i. A product in three
        // pieces and a short name in two add two lines, not three.
        if (lines.size() < i) lines.push_back({.order = record.order});
        lines[i - 1][field] = pieces[i];
      }
      record[field] = pieces.front();
    }
  }
  lines.insert(lines.begin(), std::move(record));
  return lines;
}

}  // namespace

void PrintDocumentLayoutFields(LayoutType type, int number, std::vector<DetailRecord>& records,
                               PrintJob& job, bool framed) {
  // The records are used up on every path, so that no caller prints them a second time.
  std::vector<DetailRecord> lines = std::exchange(records, {});
  const std::optional<DocumentLayout> layout = FindDocumentLayout(type, number);
  if (!layout) {
    QueueErrorDialog(ErrorType::kDocumentLayout,
                     TranslateText("Invalid document type in document configuration."));
    return;
  }
  const bool headings = !layout->options.Has(LayoutOption::kNoFieldNames);
  if (framed && headings) PrintLayoutHeadings(type, number, job, layout->columns);
  // Tested after the headings, so a layout without details can still print them.
  if (layout->options.Has(LayoutOption::kNoDetails)) return;
  // Records of equal order stay as the caller gave them. Sorting comes before wrapping, so that
  // the rest of a name stays right below its product.
  std::ranges::stable_sort(lines, {}, &DetailRecord::order);
  std::vector<DetailRecord> wrapped;
  for (DetailRecord& line : lines) {
    for (DetailRecord& piece : WithNamesWrapped(type, number, std::move(line))) {
      wrapped.push_back(std::move(piece));
    }
  }
  lines = std::move(wrapped);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The last line closes the frame, even when it is only the end of a wrapped name.
    const bool underlined = i + 1 == lines.size() && framed && headings;
    if (underlined) job.AddCode(PrintJobCode::kUnderline);
    FormatLayoutLine(job, type, number, lines[i], layout->columns, lines[i].special);
    if (underlined) {
      job.AddCode(PrintJobCode::kUnderlineOff);
      job.AddCode(PrintJobCode::kLineFeed);
      job.AddCode(PrintJobCode::kRule);
    } else {
      job.AddCode(PrintJobCode::kLineFeed);
    }
  }
}
