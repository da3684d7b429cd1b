/*
 * Combines two tables into one: side by side by matching fields (join) or by row number (unite),
 * or one below the other (union). Each operation checks the field counts before it touches a row.
 * Rows are then assembled in one reused Record and passed to a ResultBuilder; when its Add returns
 * false the loops end and Finish supplies the result. Because the record is reused, each row has
 * to overwrite every field.
 */
#include <algorithm>
#include <unordered_map>

#include "tabledb/query/operations.h"
#include "tabledb/query/result_builder.h"

namespace {

std::vector<FieldDef> SideBySide(const tabela& left, const tabela& right) {
  std::vector<FieldDef> fields = left.fields();
  fields.insert(fields.end(), right.fields().begin(), right.fields().end());
  return fields;
}

// Copies the row's fields into the record from `first` on.
void Place(Record& record, int first, RowView row) {
  for (int field = 0; field < row.schema().field_count(); ++field) {
    record.CopyField(first + field, row, field);
  }
}

// Indexes the right table by the text of its match field, then walks the left table once and looks
// each row up. The result follows the order of the left rows and, within one left row, the order
// of the right rows.
QueryResult Join(const tabela& left, const tabela& right, std::string_view left_field,
                 std::string_view right_field, bool keep_unmatched) {
  constexpr std::string_view kJoin = "JOIN";
  if (left.field_count() + right.field_count() > kQueryLimits.fields) {
    return RefuseQuery("%s: too many fields", kJoin);
  }
  const FieldLookup left_found = FindQueryField(left, left_field, kJoin);
  if (left_found.refusal) return *left_found.refusal;
  const FieldLookup right_found = FindQueryField(right, right_field, kJoin);
  if (right_found.refusal) return *right_found.refusal;

  std::unordered_map<std::string, std::vector<int>> matches;
  const RowStore& right_rows = right.rows();
  for (int index = 0; index < right_rows.size(); ++index) {
    // Rows with equal keys are all kept: a key found twice on the left and three times on the
    // right gives 6 joined rows.
    matches[MatchText(right_rows[index], right_found.index)].push_back(index);
  }

  ResultBuilder result(SideBySide(left, right));
  Record record = result.NewRecord();
  // Stands in for the right side of a left row without a match.
  const Record zero = right.NewRecord();
  const RowStore& left_rows = left.rows();
  const int right_start = left.field_count();
  for (int index = 0; index < left_rows.size(); ++index) {
    const RowView row = left_rows[index];
    const auto found = matches.find(MatchText(row, left_found.index));
    if (found == matches.end() && !keep_unmatched) continue;
    // The left half is placed once per left row; the loop over the matches replaces only the right
    // half.
    Place(record, 0, row);
    if (found == matches.end()) {
      // Needed because the record may still hold the right half of an earlier match.
      Place(record, right_start, zero);
      if (!result.Add(record)) break;
      continue;
    }
    // Carries a refused Add out of the inner loop, so that the outer loop stops too.
    bool added = true;
    for (const int match : found->second) {
      Place(record, right_start, right_rows[match]);
      if (!(added = result.Add(record))) break;
    }
    if (!added) break;
  }
  return result.Finish(kJoin);
}

// The type of a union's field, or nothing when the two cannot share one.
std::optional<FieldSpec> CommonSpec(const FieldSpec& a, const FieldSpec& b, std::string& refusal) {
  const auto is_text = [](const FieldSpec& spec) { return spec.type == FieldType::kText; };
  const auto is_number = [](const FieldSpec& spec) {
    return spec.type == FieldType::kNumber || spec.type == FieldType::kMoney ||
           spec.type == FieldType::kPacked;
  };
  // Text mixes only with text; this test comes first because it has its own message.
  if (is_text(a) != is_text(b)) {
    refusal = "UNION: Tables have different field types";
    return std::nullopt;
  }
  // Different types are reconciled only between number, money and packed fields. A date against a
  // logical field is refused.
  if (a.type != b.type && !(is_number(a) && is_number(b))) {
    refusal = "UNION: Tables have incompatible field types";
    return std::nullopt;
  }
  // The first type already has room for the second, so it is kept as it is.
  if (a.type == b.type && a.width >= b.width && a.decimals >= b.decimals) return a;
  // Here both types are equal and not numeric, so only the width can need widening.
  if (!is_number(a)) return FieldSpec{a.type, std::max(a.width, b.width)};

  const int decimals = std::max(a.decimals, b.decimals);
  const auto digits = [](const FieldSpec& spec) {
    // A width with decimals also counts the decimal point: width 8 with 2 decimals leaves 8 - 2 -
    // 1 = 5 whole digits.
    return spec.decimals > 0 ? spec.width - spec.decimals - 1 : spec.width;
  };
  // Whole digits and decimals are widened separately. Width 8 with 2 decimals and width 6 with 3
  // have 5 and 2 whole digits, so the common type gets 5 and 3; the wider width alone would not
  // show this.
  const int whole = std::max(digits(a), digits(b));
  // Money on either side makes the result money, two packed fields stay packed, and other mixtures
  // become a plain number.
  if (a.type == FieldType::kMoney || b.type == FieldType::kMoney) {
    return field::M(whole, decimals);
  }
  if (a.type == FieldType::kPacked && b.type == FieldType::kPacked) return field::E(whole);
  return field::N(whole, decimals);
}

}  // namespace

QueryResult JoinTablesInner(const tabela& left, const tabela& right, std::string_view left_field,
                            std::string_view right_field) {
  return Join(left, right, left_field, right_field, false);
}

QueryResult JoinTablesLeft(const tabela& left, const tabela& right, std::string_view left_field,
                           std::string_view right_field) {
  return Join(left, right, left_field, right_field, true);
}

QueryResult UnionTables(const tabela& first, const tabela& second) {
  if (first.field_count() != second.field_count()) {
    return RefuseQuery("UNION: Tables have different field counts");
  }
  // Fields are paired by position, not by name. The names come from the first table and only the
  // specs are replaced.
  std::vector<FieldDef> fields = first.fields();
  for (int field = 0; field < first.field_count(); ++field) {
    std::string refusal;
    const auto spec =
        CommonSpec(first.GetFieldDef(field).spec, second.GetFieldDef(field).spec, refusal);
    if (!spec) return RefuseQuery(std::move(refusal));
    fields[field].spec = *spec;
  }

  ResultBuilder result(std::move(fields));
  Record record = result.NewRecord();
  for (const tabela* table : {&first, &second}) {
    const RowStore& rows = table->rows();
    for (int index = 0; index < rows.size(); ++index) {
      for (int field = 0; field < table->field_count(); ++field) {
        // Goes through a value instead of copying the field, since the union's field may have
        // another type than the source.
        record.SetValue(field, rows[index].Value(field));
      }
      if (!result.Add(record)) return result.Finish("UNION");
    }
  }
  return result.Finish("UNION");
}

QueryResult UniteTwoTables(const tabela& left, const tabela& right) {
  if (left.field_count() + right.field_count() > kQueryLimits.fields) {
    return RefuseQuery("UNITE: too many fields");
  }
  ResultBuilder result(SideBySide(left, right));
  Record record = result.NewRecord();
  // Made once, outside the loop, because the views taken from them must stay valid while a row is
  // placed.
  const Record left_zero = left.NewRecord();
  const Record right_zero = right.NewRecord();
  // The longer table sets the row count: 3 rows beside 5 give 5, the last two with a blank left
  // side.
  const int rows = std::max(left.size(), right.size());
  for (int index = 0; index < rows; ++index) {
    Place(record, 0, index < left.size() ? left.GetRowAt(index) : left_zero.view());
    Place(record, left.field_count(),
          index < right.size() ? right.GetRowAt(index) : right_zero.view());
    if (!result.Add(record)) break;
  }
  return result.Finish("UNITE");
}
