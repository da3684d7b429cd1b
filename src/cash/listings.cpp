#include "cash/listings.h"

#include <algorithm>

#include "core/error_queue.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/print_job.h"

namespace {

// Values are placed in a line of this many characters before it is cut to the listing's width.
constexpr int kLineBuffer = 511;
constexpr int kWidestListing = 500;
constexpr std::size_t kLongestText = 127;
constexpr int kNewListingColumns = 40;
constexpr std::size_t kPrinterPrefix = 4;

bool HasDecimals(const FieldDef& field) { return field.spec.decimals > 0; }

// A bound of a field that has one, read as the field's values are compared.
bool WithinBounds(const FieldDef& field, RowView row, int index, const ListingColumnRow& column) {
  const auto between = [](const auto& value, const auto& lower, const auto& upper) {
    return !(value < lower) && !(upper < value);
  };
  switch (field.spec.type) {
    case FieldType::kText: {
      // Compared as bytes without sign, so that the case of letters counts.
      const auto bytes = [](std::string_view text) {
        return std::basic_string<unsigned char>(text.begin(), text.end());
      };
      return between(bytes(row.TextView(index)), bytes(column.lscp_inf), bytes(column.lscp_sup));
    }
    case FieldType::kDate: {
      const auto day = [](std::string_view text) { return ParseDmyDate(text).value_or(-1); };
      return between(static_cast<DayNumber>(row.Int(index)), day(column.lscp_inf),
                     day(column.lscp_sup));
    }
    case FieldType::kLogical:
      return between(row.Int(index), std::int64_t{ParseInt(column.lscp_inf)},
                     std::int64_t{ParseInt(column.lscp_sup)});
    case FieldType::kMoney:
    case FieldType::kNumber:
      if (HasDecimals(field)) {
        return between(row.Double(index), ParseDouble(column.lscp_inf),
                       ParseDouble(column.lscp_sup));
      }
      return between(row.Int(index), ParseInt64(column.lscp_inf), ParseInt64(column.lscp_sup));
    case FieldType::kPacked: break;
  }
  return true;
}

int Sign(double difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

int CompareField(const FieldDef& field, RowView a, RowView b, int index) {
  switch (field.spec.type) {
    case FieldType::kText: return CompareTextFolded(a.TextView(index), b.TextView(index));
    case FieldType::kMoney:
    case FieldType::kNumber:
      if (HasDecimals(field)) return Sign(a.Double(index) - b.Double(index));
      break;
    default: break;
  }
  // Dates by their day numbers, flags and integers by their difference.
  const std::int64_t difference = a.Int(index) - b.Int(index);
  return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

// Puts the text at the column's place in the line, cut to its width and aligned within it.
void PlaceText(std::string& line, std::string_view text, const ListingColumnRow& column) {
  // A width below 0 (the size box takes a minus sign) has no room, and moves nothing left of the
  // column.
  const int width = std::max(column.lscp_tam, 0);
  const int length = std::min(static_cast<int>(text.size()), width);
  int start = std::max(column.lscp_col, 1) - 1;
  const int room = width - length;
  if (column.lscp_just == ListingAlignment::kCentred) start += room / 2;
  if (column.lscp_just == ListingAlignment::kRight) start += room;
  if (start >= kLineBuffer - length) return;
  line.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length),
               text.substr(0, static_cast<std::size_t>(length)));
}

std::string NumberText(const FieldDef& field, double value) {
  return field.spec.type == FieldType::kMoney ? FormatMoney(value)
                                              : FormatDecimal(value, field.spec.decimals);
}

std::string CutLine(std::string line, int width) {
  line.resize(static_cast<std::size_t>(width));
  return line;
}

}  // namespace

std::string ListingPrinterValueName(const tabela& table) {
  return "LISTAGEM" + ListedTableName(table).substr(0, kPrinterPrefix);
}

std::string ListedTableName(const tabela& table) { return table.info().object; }

std::vector<ListingDefinitionRow> TableListings(const tabela& table) {
  return gtrllsdc.RowsByFields(&ListingDefinitionRow::lst_tabl, ListedTableName(table));
}

int AddListing(const tabela& table) {
  const std::optional<int> code = gtrllsdc.NewKey();
  if (!code) return 0;
  const bool stored = gtrllsdc.Insert({.lst_codg = *code,
                                       .lst_nome = TranslateText("New Configuration"),
                                       .lst_tabl = ListedTableName(table),
                                       .lst_lpp = 0,
                                       .lst_cols = kNewListingColumns}) &&
                      gtrllsdc.Save();
  return stored ? *code : 0;
}

bool DeleteListingConfig(const tabela&, int listing) {
  gtrllsdc.EraseByKey(listing);
  for (const ListingColumnRow& column : gtrllscp.RowsWithKey(listing)) gtrllscp.Erase(column);
  return gtrllsdc.Save() && gtrllscp.Save();
}

ListingColumns ReadListingColumns(const tabela& table, int listing) {
  ListingColumns columns(static_cast<std::size_t>(table.field_count()));
  for (const ListingColumnRow& column : gtrllscp.RowsWithKey(listing)) {
    if (column.lscp_codg >= 0 && column.lscp_codg < table.field_count()) {
      columns[static_cast<std::size_t>(column.lscp_codg)] = column;
    }
  }
  return columns;
}

std::vector<int> ListingPriorities(const ListingColumns& columns) {
  std::vector<int> priorities;
  for (const std::optional<ListingColumnRow>& column : columns) {
    priorities.push_back(column && column->lscp_ord ? column->lscp_pri + 1 : 0);
  }
  return priorities;
}

std::vector<int> SelectListingRows(const tabela& table, const ListingColumns& columns) {
  const std::vector<int> priorities = ListingPriorities(columns);
  const bool ordered = std::ranges::any_of(priorities, [](int priority) { return priority > 0; });
  std::vector<int> selected;
  for (int index = 0; index < table.size(); ++index) {
    const RowView row = table.GetRowAt(index);
    bool within = true;
    for (int field = 0; within && field < table.field_count(); ++field) {
      const std::optional<ListingColumnRow>& column = columns[static_cast<std::size_t>(field)];
      if (column && column->lscp_limi) {
        within = WithinBounds(table.GetFieldDef(field), row, field, *column);
      }
    }
    if (!within) continue;
    if (!ordered) {
      selected.push_back(index);
      continue;
    }
    // By binary search; a row goes before an equal one that the search meets.
    std::size_t low = 0;
    std::size_t high = selected.size();
    while (low < high) {
      const std::size_t middle = (low + high) / 2;
      const int order =
          CompareListingRows(table, priorities, row, table.GetRowAt(selected[middle]));
      if (order == 0) {
        low = middle;
        break;
      }
      if (order < 0) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    selected.insert(selected.begin() + static_cast<std::ptrdiff_t>(low), index);
  }
  return selected;
}

int CompareListingRows(const tabela& table, const std::vector<int>& priorities, RowView a,
                       RowView b) {
  int best = 0;
  int result = 0;
  for (int field = 0; field < table.field_count(); ++field) {
    const int priority = priorities[static_cast<std::size_t>(field)];
    if (priority <= best) continue;
    const int order = CompareField(table.GetFieldDef(field), a, b, field);
    if (order == 0) continue;
    result = order;
    best = priority;
  }
  return result;
}

std::string FormatListingLine(const tabela& table, const ListingColumns& columns, int width,
                              RowView row, std::vector<double>& sums) {
  std::string line(kLineBuffer, ' ');
  for (int field = 0; field < table.field_count(); ++field) {
    const std::optional<ListingColumnRow>& column = columns[static_cast<std::size_t>(field)];
    if (!column) continue;
    const FieldDef& definition = table.GetFieldDef(field);
    std::string text;
    switch (definition.spec.type) {
      case FieldType::kDate: text = DateToText(static_cast<DayNumber>(row.Int(field))); break;
      case FieldType::kText: text = std::string(row.TextView(field).substr(0, kLongestText)); break;
      case FieldType::kLogical: text = row.Int(field) != 0 ? "S" : "N"; break;
      case FieldType::kPacked:
      case FieldType::kMoney:
      case FieldType::kNumber: {
        const double value =
            HasDecimals(definition) ? row.Double(field) : static_cast<double>(row.Int(field));
        const double scaled = value * column->lscp_facA + column->lscp_facB;
        sums[static_cast<std::size_t>(field)] += scaled;
        text = NumberText(definition, scaled);
        break;
      }
    }
    PlaceText(line, text, *column);
  }
  return CutLine(std::move(line), width);
}

void PrintListing(const tabela& table, int listing, int printer) {
  const std::optional<ListingDefinitionRow> definition = gtrllsdc.FindByKey(listing);
  if (!definition) return;
  const ListingColumns columns = ReadListingColumns(table, listing);
  if (std::ranges::none_of(columns, [](const auto& column) { return column.has_value(); })) return;
  const std::vector<int> rows = SelectListingRows(table, columns);
  if (rows.empty()) {
    QueueErrorDialog(ErrorType::kDatabase, TranslateText("Empty Report."));
    return;
  }
  const int width = std::clamp(definition->lst_cols, 0, kWidestListing);
  std::vector<double> sums(columns.size(), 0.0);
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  for (const int index : rows) {
    job.AddText(FormatListingLine(table, columns, width, table.GetRowAt(index), sums));
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
  if (std::ranges::any_of(columns, [](const auto& column) { return column && column->lscp_tot; })) {
    job.AddSeparatorLine(1);
    std::string totals(kLineBuffer, ' ');
    for (int field = 0; field < table.field_count(); ++field) {
      const std::optional<ListingColumnRow>& column = columns[static_cast<std::size_t>(field)];
      const FieldDef& definition_of_field = table.GetFieldDef(field);
      if (!column || !column->lscp_tot) continue;
      if (definition_of_field.spec.type != FieldType::kNumber &&
          definition_of_field.spec.type != FieldType::kMoney) {
        continue;
      }
      PlaceText(totals, NumberText(definition_of_field, sums[static_cast<std::size_t>(field)]),
                *column);
    }
    job.AddText(CutLine(std::move(totals), width));
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(printer, nullptr);
}
