#pragma once

// One row of a table whose fields are known only at run time. Every accessor converts between
// texts and numbers. Those that take a name read 0 or nothing, and write nothing, when the field
// does not exist; an index must be valid.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>

#include "tabledb/schema.h"

using FieldValue = std::variant<std::int64_t, double, std::string>;

// Reads a row that it does not own. It is good until its table changes: keep a Record across a
// wait.
class RowView {
 public:
  RowView(const Schema& schema, const char* bytes) : schema_(&schema), bytes_(bytes) {}

  std::int64_t Int(int field) const {
    return schema_->kind(field) == ValueKind::kInteger ? Load<std::int64_t>(field) : AsInt(field);
  }
  double Double(int field) const {
    return schema_->kind(field) == ValueKind::kDouble ? Load<double>(field) : AsDouble(field);
  }
  // Dates read "yyyy-mm-dd", and numbers have no trailing zeros.
  std::string Text(int field) const;
  // A text field without the copy.
  std::string_view TextView(int field) const { return bytes_ + schema_->offset(field); }
  FieldValue Value(int field) const;

  std::int64_t Int(std::string_view name) const;
  double Double(std::string_view name) const;
  std::string Text(std::string_view name) const;

  // Equal values of one field have equal bytes, so these serve to hash and to group.
  std::string_view FieldBytes(int field) const {
    return {bytes_ + schema_->offset(field), schema_->size(field)};
  }
  std::string_view bytes() const { return {bytes_, schema_->record_size()}; }
  const Schema& schema() const { return *schema_; }

  bool operator==(const RowView& other) const { return bytes() == other.bytes(); }

 private:
  template <typename Number>
  Number Load(int field) const {
    Number number;
    std::memcpy(&number, bytes_ + schema_->offset(field), sizeof number);
    return number;
  }
  std::int64_t AsInt(int field) const;
  double AsDouble(int field) const;

  const Schema* schema_;
  const char* bytes_;
};

// A row of its own, zero-filled at first.
class Record {
 public:
  explicit Record(SchemaPtr schema);
  // A copy of a row that has this layout.
  Record(SchemaPtr schema, RowView row);

  void SetInt(int field, std::int64_t value);
  void SetDouble(int field, double value);
  // Cut to the field's width, without trailing blanks. A date is read as ParseDateField does.
  void SetText(int field, std::string_view text);
  void SetValue(int field, const FieldValue& value);
  void SetValue(std::string_view name, const FieldValue& value);
  void CopyField(int field, RowView source, int source_field);

  RowView view() const { return {*schema_, bytes_.data()}; }
  operator RowView() const { return view(); }
  bool operator==(const Record& other) const { return bytes_ == other.bytes_; }

 private:
  char* Place(int field) { return bytes_.data() + schema_->offset(field); }

  SchemaPtr schema_;
  std::string bytes_;
};

// Negative, zero or positive. Texts compare byte by byte.
int CompareField(RowView a, RowView b, int field);
// The same over the first `count` key fields of two rows of one layout.
int CompareKeys(RowView a, RowView b, std::size_t count = SIZE_MAX);
// The key fields' bytes: equal for the rows that have the same key.
std::string KeyBytes(RowView row);
// Texts match without regard to case, and doubles within a millionth.
bool FieldMatches(RowView row, int field, const FieldValue& value);

// Day/month/year, year-month-day or a bare day number; 0 for anything else.
int ParseDateField(std::string_view text);
