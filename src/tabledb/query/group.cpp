/*
 * Folds a table into one row per distinct combination of its grouped fields, with one operation
 * given for each field. The text form parses a list of names and hands it to the form that does
 * the work. That one checks the operations, scans the rows once to collect groups and running
 * totals, sorts the groups and writes a record for each. Groups refer to source rows by index, so
 * the table's rows must stay unchanged throughout.
 */
#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "core/text.h"
#include "tabledb/query/operations.h"
#include "tabledb/query/result_builder.h"

std::optional<GroupOperation> GroupOperationFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, GroupOperation> kNames[] = {
      {"GROUP", GroupOperation::kGroup}, {"SUM", GroupOperation::kSum},
      {"COUNT", GroupOperation::kCount}, {"AVERAGE", GroupOperation::kAverage},
      {"MIN", GroupOperation::kMin},     {"MAX", GroupOperation::kMax},
      {"SUB", GroupOperation::kSub}};
  const std::string trimmed = StrTrim(name);
  for (const auto& [text, operation] : kNames) {
    // Spaces around the name and its case do not matter: " sum " reads as SUM.
    if (EqualsIgnoringCase(trimmed, text)) return operation;
  }
  return std::nullopt;
}

QueryResult GroupTable(const tabela& table, std::string_view operations) {
  std::vector<GroupOperation> parsed;
  for (const std::string& name : SplitQueryList(operations)) {
    const auto operation = GroupOperationFromName(name);
    // One unknown name refuses the whole list, before any row is read.
    if (!operation) return RefuseQuery("GROUP: invalid operation name");
    parsed.push_back(*operation);
  }
  return GroupTable(table, parsed);
}

namespace {

// Dates and logical fields are left out, even where their values are whole numbers; they can still
// be counted or used with MIN and MAX.
bool IsArithmetic(const FieldDef& field) {
  return field.spec.type == FieldType::kNumber || field.spec.type == FieldType::kMoney ||
         field.spec.type == FieldType::kPacked;
}

// The definition of a folded field. Sums and averages are widened, so that they fit.
FieldDef FoldedDefinition(const FieldDef& source, GroupOperation operation) {
  constexpr int kDigits = 15;
  // Money stays money; the other types become a plain number when summed or averaged.
  const FieldType type =
      source.spec.type == FieldType::kMoney ? FieldType::kMoney : FieldType::kNumber;
  const auto number = [&](int decimals) {
    return type == FieldType::kMoney ? field::M(kDigits, decimals) : field::N(kDigits, decimals);
  };
  switch (operation) {
    // A count is a whole number whatever the type of the field it replaces, even a text.
    case GroupOperation::kCount: return {source.name, field::N(10)};
    case GroupOperation::kSum:
    case GroupOperation::kSub:
      return {source.name,
              source.kind() == ValueKind::kInteger ? field::N(18) : number(source.spec.decimals)};
    // An average keeps at least 4 decimals: a field with 2 gets 4, one with 6 keeps 6.
    case GroupOperation::kAverage: return {source.name, number(std::max(source.spec.decimals, 4))};
    // GROUP, MIN and MAX copy a value out of a source row, so the field's definition stays as it
    // was.
    default: return source;
  }
}

// The running state of one folded field in one group. Sums of whole-number fields use `whole`,
// other sums use `fraction`; the row indexes serve MIN and MAX and stay -1 until a row has been
// seen.
struct Fold {
  std::int64_t whole = 0;
  double fraction = 0;
  int low_row = -1;
  int high_row = -1;
};

// The first row supplies the group's field values for sorting and output; the count serves COUNT
// and AVERAGE.
struct Group {
  int first_row = 0;
  std::int64_t count = 0;
};

}  // namespace

QueryResult GroupTable(const tabela& table, std::span<const GroupOperation> operations) {
  constexpr std::string_view kGroupName = "GROUP";
  const int field_count = table.field_count();
  // Operations are matched to fields by position, so there must be exactly one for each.
  if (std::ssize(operations) < field_count) {
    return RefuseQuery("GROUP: table has more fields than group operations");
  }
  if (std::ssize(operations) > field_count) {
    return RefuseQuery("GROUP: table has fewer fields than group operations");
  }

  // Together these two hold every field number once, so the output loop below fills the whole
  // record. A position i in a group's folds belongs to field folded[i].
  std::vector<int> grouped;
  std::vector<int> folded;
  std::vector<FieldDef> definitions;
  for (int field = 0; field < field_count; ++field) {
    const FieldDef& source = table.GetFieldDef(field);
    const GroupOperation operation = operations[field];
    const bool arithmetic = operation == GroupOperation::kSum ||
                            operation == GroupOperation::kSub ||
                            operation == GroupOperation::kAverage;
    if (arithmetic && !IsArithmetic(source)) {
      return RefuseQuery("GROUP: invalid operation for field type");
    }
    (operation == GroupOperation::kGroup ? grouped : folded).push_back(field);
    definitions.push_back(FoldedDefinition(source, operation));
  }

  const Schema& schema = *table.schema();
  const RowStore& rows = table.rows();
  std::vector<Group> groups;
  std::vector<Fold> folds;  // Of each group, one for each folded field.
  const std::size_t fold_count = folded.size();

  const auto add_row = [&](int group_index, int row_index) {
    const RowView row = rows[row_index];
    Group& group = groups[group_index];
    ++group.count;
    // Folds of all groups lie in one vector: with 3 folded fields, group 2 starts at 2 * 3 = 6.
    // The pointer is taken afresh for each row, because adding a group can move the vector's
    // storage.
    Fold* fold = folds.data() + group_index * fold_count;
    for (std::size_t i = 0; i < fold_count; ++i, ++fold) {
      const int field = folded[i];
      switch (operations[field]) {
        case GroupOperation::kSum:
        case GroupOperation::kSub:
        case GroupOperation::kAverage:
          if (schema.kind(field) == ValueKind::kInteger) {
            // A 64-bit overflow ends the scan through the false result instead of giving a wrapped
            // sum.
            if (__builtin_add_overflow(fold->whole, row.Int(field), &fold->whole)) return false;
            // So that SUB can negate it.
            if (fold->whole == std::numeric_limits<std::int64_t>::min()) return false;
          } else {
            fold->fraction += row.Double(field);
          }
          break;
        case GroupOperation::kMin:
          // The comparison is strict, so among equal values the earliest row is kept; MAX does the
          // same.
          if (fold->low_row < 0 || CompareField(row, rows[fold->low_row], field) < 0) {
            fold->low_row = row_index;
          }
          break;
        case GroupOperation::kMax:
          if (fold->high_row < 0 || CompareField(row, rows[fold->high_row], field) > 0) {
            fold->high_row = row_index;
          }
          break;
        // COUNT needs no fold of its own, as the group's count already has it.
        default: break;
      }
    }
    return true;
  };
  const auto new_group = [&](int row_index) {
    // Group and folds are appended together, which keeps the offsets used in add_row right. The
    // count starts at 0 because the caller then adds this same row.
    groups.push_back({row_index, 0});
    folds.resize(folds.size() + fold_count);
    return static_cast<int>(groups.size()) - 1;
  };

  bool fits = true;
  if (grouped.empty()) {
    // Without grouped fields the whole table is one group, made before the scan, so an empty table
    // still gives one row. With grouped fields an empty table gives none.
    new_group(0);
    for (int index = 0; fits && index < rows.size(); ++index) fits = add_row(0, index);
  } else if (grouped.size() == 1 && schema.kind(grouped[0]) == ValueKind::kInteger) {
    const int field = grouped[0];
    // A single whole-number field serves as the key directly, which spares building a byte string
    // for each row.
    std::unordered_map<std::int64_t, int> found;
    for (int index = 0; fits && index < rows.size(); ++index) {
      // Finds or inserts in one lookup; the 0 is a placeholder that is overwritten at once when
      // the key is new.
      const auto [at, added] = found.try_emplace(rows[index].Int(field), 0);
      if (added) at->second = new_group(index);
      fits = add_row(at->second, index);
    }
  } else {
    std::unordered_map<std::string, int> found;
    std::string key;
    for (int index = 0; fits && index < rows.size(); ++index) {
      key.clear();
      // The key joins the bytes of the grouped fields in field order; the string is cleared and
      // reused for each row.
      for (const int field : grouped) key.append(rows[index].FieldBytes(field));
      const auto [at, added] = found.try_emplace(key, 0);
      if (added) at->second = new_group(index);
      fits = add_row(at->second, index);
    }
  }
  // One sum out of range refuses the whole grouping, so no partial result is returned.
  if (!fits) return RefuseQuery("GROUP: sum too large");

  // The groups in the order of their fields.
  std::vector<int> order(groups.size());
  // Indexes are sorted instead of the groups, since moving a group would part it from its folds.
  std::iota(order.begin(), order.end(), 0);
  std::ranges::sort(order, [&](int a, int b) {
    for (const int field : grouped) {
      const int comparison =
          CompareField(rows[groups[a].first_row], rows[groups[b].first_row], field);
      // The first field that differs decides: (1,5), (1,3), (0,9) come out as (0,9), (1,3), (1,5).
      if (comparison != 0) return comparison < 0;
    }
    return false;
  });

  ResultBuilder result(std::move(definitions));
  Record record = result.NewRecord();
  for (const int group_index : order) {
    const Group& group = groups[group_index];
    const bool has_rows = group.count > 0;
    // All rows of a group agree in these fields, so its first row can stand for them.
    for (const int field : grouped) record.CopyField(field, rows[group.first_row], field);
    const Fold* fold = folds.data() + group_index * fold_count;
    for (std::size_t i = 0; i < fold_count; ++i, ++fold) {
      const int field = folded[i];
      const bool whole = schema.kind(field) == ValueKind::kInteger;
      switch (operations[field]) {
        case GroupOperation::kCount: record.SetInt(field, group.count); break;
        case GroupOperation::kSum:
          if (whole)
            record.SetInt(field, fold->whole);
          else
            record.SetDouble(field, fold->fraction);
          break;
        case GroupOperation::kSub:
          // SUB gives the negated sum: 3 and 4 yield -7. The negation cannot overflow, because
          // add_row has refused the lowest 64-bit value.
          if (whole)
            record.SetInt(field, -fold->whole);
          else
            record.SetDouble(field, -fold->fraction);
          break;
        case GroupOperation::kAverage: {
          // Whole sums are divided as doubles, so 1 and 2 average to 1.5 and not 1.
          const double sum = whole ? static_cast<double>(fold->whole) : fold->fraction;
          // Only the single group of an empty table has no rows; its average is 0 instead of 0 /
          // 0.
          record.SetDouble(field, has_rows ? sum / static_cast<double>(group.count) : 0);
          break;
        }
        case GroupOperation::kMin:
        case GroupOperation::kMax: {
          const int chosen =
              operations[field] == GroupOperation::kMin ? fold->low_row : fold->high_row;
          if (chosen >= 0) {
            record.CopyField(field, rows[chosen], field);
          } else {
            // MIN or MAX over no rows writes an empty text or a zero, as there is no row to copy
            // from.
            record.SetValue(field, table.GetFieldDef(field).kind() == ValueKind::kText
                                       ? FieldValue(std::string())
                                       : FieldValue(std::int64_t{0}));
          }
          break;
        }
        default: break;
      }
    }
    if (!result.Add(record)) break;
  }
  return result.Finish(kGroupName);
}
