#include "cash/reports/report_format.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "cash/reports/report_definition.h"
#include "core/error_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "tabledb/query/value_format.h"

namespace {

constexpr int kLineWidth = 255;
constexpr std::size_t kLongestBreakText = 127;
constexpr std::size_t kLongestTranslatedValue = 127;
constexpr int kDefaultLayoutWidth = 40;
constexpr std::string_view kAnyFormat = "@";

struct Accumulators {
  double sum = 0;
  double maximum = -1e200;
  double minimum = 1e200;

  void Add(double value) {
    sum += value;
    maximum = std::max(maximum, value);
    minimum = std::min(minimum, value);
  }
};

struct LevelField {
  int column = 0;
  int left = -1;
  int width = -1;
  int line = 0;
  std::string format;
  SummaryKind summary = SummaryKind::kNone;
  SummaryKind total = SummaryKind::kNone;
  int total_left = -1;
  int total_width = -1;
  int total_line = 0;
  std::string total_format;
  bool is_break = false;
  Accumulators group;
  Accumulators totals;
};

struct FormatLevel {
  int line_count = 1;
  const SMLnode* background = nullptr;
  const SMLnode* header = nullptr;
  const SMLnode* footer = nullptr;
  std::size_t record_position = 0;
  std::size_t header_position = 0;
  std::vector<LevelField> fields;
  int group_count = 0;
  int total_count = 0;

  void ResetGroup() {
    group_count = 0;
    for (LevelField& field : fields) field.group = {};
  }
  void ResetAll() {
    ResetGroup();
    total_count = 0;
    for (LevelField& field : fields) field.totals = {};
  }
};

int LayoutWidth(const SMLnode& layout) {
  const SMLnode* width = layout.FindChild("width");
  return width ? ParseInt(width->Text()) : kDefaultLayoutWidth;
}

// The widest layout that fits the document, else the narrowest; the first of equal widths.
const SMLnode* ChooseLayout(const SMLnode& level, int document_width) {
  const SMLnode* fitting = nullptr;
  const SMLnode* narrowest = nullptr;
  for (const SMLnode& layout : level) {
    if (!layout.IsNamed("layout")) continue;
    const int width = LayoutWidth(layout);
    if (width <= document_width && (!fitting || width > LayoutWidth(*fitting))) fitting = &layout;
    if (!narrowest || width < LayoutWidth(*narrowest)) narrowest = &layout;
  }
  return fitting ? fitting : narrowest;
}

// A place or a width may come from a parameter, so from anyone who runs the report: nothing lies
// beyond the line.
int WithinLine(int value) { return std::min(value, kLineWidth); }

std::optional<FormatLevel> PrepareLevel(const SMLnode& level, const Ini& parameters,
                                        const tabela& result, int document_width) {
  const SMLnode* definitions = level.FindChild("fields");
  const SMLnode* layout = ChooseLayout(level, document_width);
  if (definitions == nullptr || layout == nullptr) return std::nullopt;
  FormatLevel prepared;
  prepared.header = layout->FindChild("header");
  prepared.background = layout->FindChild("background");
  prepared.footer = layout->FindChild("footer");
  const SMLnode* placements = layout->FindChild("fields");
  for (int index = 0; index < definitions->ChildCount(); ++index) {
    const SMLnode& definition = *definitions->Child(index);
    const SMLnode* placement = placements ? placements->Child(index) : nullptr;
    if (placement == nullptr) {
      QueueErrorDialog(ErrorType::kGeneral, TranslateText("Invalid report"));
      return std::nullopt;
    }
    const std::string name = GetReportLeafText(definition, "field", {}, parameters);
    LevelField field;
    field.column = result.FieldIndex(name);
    if (field.column == kNoField) {
      QueueErrorDialog(ErrorType::kDatabase, TranslateText("%s is not a valid field name.", name));
      return std::nullopt;
    }
    field.left = WithinLine(GetReportLeafInt(*placement, "left", -1, parameters));
    field.width = WithinLine(GetReportLeafInt(*placement, "width", -1, parameters));
    field.line = WithinLine(GetReportLeafInt(*placement, "line", 0, parameters));
    field.format = GetReportLeafText(definition, "format", kAnyFormat, parameters);
    field.total_format = field.format;
    field.summary = FindSummaryKind(GetReportLeafText(definition, "summary", {}, parameters));
    field.total = FindSummaryKind(GetReportLeafText(definition, "total", {}, parameters));
    field.is_break = GetReportLeafInt(definition, "break", 0, parameters) != 0;
    field.total_left = field.left;
    field.total_width = field.width;
    field.total_line = field.line;
    if (field.total != SummaryKind::kNone) {
      if (const SMLnode* total = placement->FindChild("total")) {
        field.total_left = WithinLine(GetReportLeafInt(*total, "left", field.left, parameters));
        field.total_width = WithinLine(GetReportLeafInt(*total, "width", field.width, parameters));
        field.total_line = WithinLine(GetReportLeafInt(*total, "line", field.line, parameters));
      }
    }
    prepared.line_count = std::max(prepared.line_count, field.line + 1);
    prepared.fields.push_back(std::move(field));
  }
  return prepared;
}

// Places the fields whose column or width was left open, and the letter that "@" stands for.
void ResolveLevelLayout(FormatLevel& level, const tabela& result, int document_width) {
  for (LevelField& field : level.fields) {
    if (field.left == -1) {
      int start = 0;
      for (const LevelField& other : level.fields) {
        if (&other == &field || other.line != field.line || other.left == -1) continue;
        start = std::max(start, other.left + std::max(other.width, 0));
      }
      field.left = start;
    }
    if (field.width == -1) {
      int end = document_width;
      for (const LevelField& other : level.fields) {
        if (&other != &field && other.line == field.line && other.left > field.left) {
          end = std::min(end, other.left);
        }
      }
      field.width = std::max(end - field.left, 0);
    }
    if (field.format == kAnyFormat) field.format = FormatForField(result.GetFieldDef(field.column));
    if (field.total != SummaryKind::kNone) {
      if (field.total_left == -1) field.total_left = field.left;
      if (field.total_width == -1) field.total_width = field.width;
      if (field.total_format == kAnyFormat) field.total_format = field.format;
    }
  }
}

// A summary is a double, shown as the format's kind of value shows it.
FieldValue SummaryValue(double value, std::string_view format) {
  switch (ValueKindOfFormat(format)) {
    case ValueKind::kDouble: return value;
    case ValueKind::kInteger: return static_cast<std::int64_t>(std::llround(value));
    case ValueKind::kText: break;
  }
  return FormatDoubleShort(value);
}

FieldValue RowValue(RowView row, int column, std::string_view format) {
  switch (ValueKindOfFormat(format)) {
    case ValueKind::kDouble: return row.Double(column);
    case ValueKind::kInteger: return row.Int(column);
    case ValueKind::kText: break;
  }
  std::string text = row.Text(column);
  const std::string trimmed = StrTrim(format);
  if (!trimmed.empty() && (trimmed.front() == 'T' || trimmed.front() == 't')) {
    if (text.size() > kLongestTranslatedValue) text.resize(kLongestTranslatedValue);
    text = TranslateReportText(text);
  }
  return text;
}

// Puts the formatted value on the line so that its own blanks do not cover what lies under it.
void PlaceValue(std::string& line, const FieldValue& value, std::string_view format, int left,
                int width) {
  std::string text = FormatValueBySpec(value, format, width);
  std::ranges::replace(text, '\\', '|');  // A backslash would start a printer code.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return;
  const std::size_t last = text.find_last_not_of(' ');
  const std::size_t column = static_cast<std::size_t>(std::max(left, 0)) + first;
  const std::size_t line_width = static_cast<std::size_t>(kLineWidth);
  const std::size_t width_left = line_width - std::min(column, line_width);
  const std::size_t length = std::min(last - first + 1, width_left);
  if (length == 0) return;
  if (line.size() < column + length) line.resize(column + length, ' ');
  line.replace(column, length, text, first, length);
}

// A line starts as wide as a printer's line may be, so that every value finds its column.
void PadLine(std::string& line) {
  const std::size_t width = kLineWidth;
  if (line.size() < width) line.append(width - line.size(), ' ');
}

std::string WithoutTrailingBlanks(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string LineText(const SMLnode& node) { return TranslateReportText(node.Text()); }

void PrintLevelRecord(const FormatLevel& level, RowView row, std::vector<std::string>& lines,
                      std::size_t position) {
  for (int k = 0; k < level.line_count; ++k) {
    std::string line;
    if (level.background && level.background->ChildCount() > 0) {
      const int shown = (level.total_count * level.line_count + k) % level.background->ChildCount();
      line = LineText(*level.background->Child(shown));
    }
    PadLine(line);
    for (const LevelField& field : level.fields) {
      if (field.line != k) continue;
      const FieldValue value =
          field.summary != SummaryKind::kNone
              ? SummaryValue(ComputeSummary(field.summary, level.group_count, field.group.sum,
                                            field.group.maximum, field.group.minimum),
                             field.format)
              : RowValue(row, field.column, field.format);
      PlaceValue(line, value, field.format, field.left, field.width);
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position + k),
                 WithoutTrailingBlanks(std::move(line)));
  }
}

void PrintLevelHeader(const FormatLevel& level, std::vector<std::string>& lines,
                      std::size_t position) {
  if (level.header == nullptr || level.total_count == 0) return;
  for (const SMLnode& header_line : *level.header) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(position++), LineText(header_line));
  }
}

void PrintLevelFooter(const FormatLevel& level, std::vector<std::string>& lines) {
  if (level.footer == nullptr || level.total_count == 0) return;
  for (int index = 0; index < level.footer->ChildCount(); ++index) {
    std::string line = LineText(*level.footer->Child(index));
    PadLine(line);
    for (const LevelField& field : level.fields) {
      if (field.total == SummaryKind::kNone || field.total_line != index) continue;
      const double total = ComputeSummary(field.total, level.total_count, field.totals.sum,
                                          field.totals.maximum, field.totals.minimum);
      PlaceValue(line, SummaryValue(total, field.total_format), field.total_format,
                 field.total_left, field.total_width);
    }
    lines.push_back(WithoutTrailingBlanks(std::move(line)));
  }
}

std::string BreakText(RowView row, int column) {
  std::string text = row.Text(column);
  if (text.size() > kLongestBreakText) text.resize(kLongestBreakText);
  return text;
}

// The outermost level one of whose break fields changes from the row to the next; the level count
// when none does, and -1 after the last row.
int FindBreakLevel(const std::vector<FormatLevel>& levels, RowView row,
                   std::optional<RowView> next) {
  if (!next) return -1;
  for (int index = 0; index < std::ssize(levels); ++index) {
    for (const LevelField& field : levels[static_cast<std::size_t>(index)].fields) {
      if (field.is_break && BreakText(row, field.column) != BreakText(*next, field.column)) {
        return index;
      }
    }
  }
  return static_cast<int>(levels.size());
}

}  // namespace

bool PrintReportFormat(const SMLnode& sub_report, const Ini& parameters, const tabela& result,
                       std::vector<std::string>& lines, int width) {
  if (result.empty()) return true;
  const SMLnode* format = sub_report.FindChild("format");
  if (format == nullptr) {
    QueueErrorDialog(ErrorType::kFormat,
                     TranslateText("The report section doesn't have a format section"));
    return false;
  }
  int count = format->ChildCount();
  if (sub_report.FindChild("format_levels")) {
    count = std::min(count, GetReportLeafInt(sub_report, "format_levels", count, parameters));
  }
  if (count <= 0) return true;
  std::vector<FormatLevel> levels;
  for (int index = 0; index < count; ++index) {
    std::optional<FormatLevel> level =
        PrepareLevel(*format->Child(index), parameters, result, width);
    if (!level) return false;
    levels.push_back(std::move(*level));
  }
  for (FormatLevel& level : levels) ResolveLevelLayout(level, result, width);

  const int innermost = count - 1;
  for (int index = 0; index < result.size(); ++index) {
    const RowView row = result.GetRowAt(index);
    for (FormatLevel& level : levels) {
      ++level.group_count;
      ++level.total_count;
      for (LevelField& field : level.fields) {
        if (field.summary == SummaryKind::kNone && field.total == SummaryKind::kNone) continue;
        const double value = row.Double(field.column);
        field.group.Add(value);
        field.totals.Add(value);
      }
    }
    const std::optional<RowView> next =
        index + 1 < result.size() ? std::optional(result.GetRowAt(index + 1)) : std::nullopt;
    const int broken = FindBreakLevel(levels, row, next);
    for (int at = innermost; at >= std::max(broken, 0); --at) {
      FormatLevel& level = levels[static_cast<std::size_t>(at)];
      PrintLevelRecord(level, row, lines, level.record_position);
      if (at > broken) {
        PrintLevelHeader(level, lines, level.header_position);
        PrintLevelFooter(level, lines);
        level.ResetAll();
      }
    }
    if (broken >= 0 && broken <= innermost) levels[static_cast<std::size_t>(broken)].ResetGroup();
    for (int at = std::max(broken, 0); at <= innermost; ++at) {
      FormatLevel& level = levels[static_cast<std::size_t>(at)];
      level.record_position = lines.size();
      if (at > broken) level.header_position = lines.size();
    }
  }
  return true;
}
