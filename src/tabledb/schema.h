#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tabledb/field_spec.h"

// How a field is held in memory. Dates and logical fields are integers.
enum class ValueKind : char { kInteger = 'I', kDouble = 'D', kText = 'S' };

constexpr ValueKind KindOf(const FieldSpec& spec) {
  if (spec.type == FieldType::kText) return ValueKind::kText;
  const bool fractional =
      spec.type == FieldType::kMoney || (spec.type == FieldType::kNumber && spec.decimals > 0);
  return fractional ? ValueKind::kDouble : ValueKind::kInteger;
}

struct FieldDef {
  std::string name;  // May carry dotted prefixes: "product.code".
  FieldSpec spec;

  ValueKind kind() const { return KindOf(spec); }
  bool operator==(const FieldDef&) const = default;
};

inline constexpr int kNoField = -1;

// The fields of a table and their places in its records. Never changes once built.
class Schema {
 public:
  explicit Schema(std::vector<FieldDef> fields);

  const std::vector<FieldDef>& fields() const { return fields_; }
  int field_count() const { return static_cast<int>(fields_.size()); }
  // Without regard to case; a dotted name is also found by its suffixes. kNoField when absent.
  int FieldIndex(std::string_view name) const;

  // The key fields' indexes, in field order.
  std::span<const int> keys() const { return keys_; }
  // The logical field named "changed", or kNoField.
  int changed_field() const { return changed_field_; }

  ValueKind kind(int field) const { return places_[field].kind; }
  std::size_t offset(int field) const { return places_[field].offset; }
  std::size_t size(int field) const { return places_[field].size; }
  std::size_t record_size() const { return record_size_; }

  // Whether the two have the same types, widths and keys, whatever the names.
  bool HasLayoutOf(const Schema& other) const;

 private:
  struct Place {
    ValueKind kind;
    std::size_t offset;
    std::size_t size;
  };

  std::vector<FieldDef> fields_;
  std::vector<Place> places_;
  std::vector<int> keys_;
  int changed_field_ = kNoField;
  std::size_t record_size_ = 0;
};

using SchemaPtr = std::shared_ptr<const Schema>;

SchemaPtr MakeSchema(std::vector<FieldDef> fields);
