/*
 * Lays out a record by placing the fields one after the other, and notes the key fields and the
 * "changed" field on the way. Lookups by name scan the fields in order.
 */
#include "tabledb/schema.h"

#include <algorithm>

#include "core/text.h"

namespace {

// Integers and doubles both take eight bytes, the amount that RowView and Record copy for a
// number.
constexpr std::size_t kNumberSize = 8;

bool NameMatches(std::string_view field_name, std::string_view wanted) {
  if (EqualsIgnoringCase(field_name, wanted)) return true;
  // "product.code" is also "code", and "a.b.c" is also "b.c".
  for (std::size_t dot = field_name.find('.'); dot != std::string_view::npos;
       dot = field_name.find('.', dot + 1)) {
    if (EqualsIgnoringCase(field_name.substr(dot + 1), wanted)) return true;
  }
  return false;
}

}  // namespace

// An integer field followed by a text of width 30 gets offsets 0 and 8 and sizes 8 and 31, so the
// record has 39 bytes. The extra byte of a text holds its closing zero.
Schema::Schema(std::vector<FieldDef> fields) : fields_(std::move(fields)) {
  places_.reserve(fields_.size());
  for (int index = 0; index < field_count(); ++index) {
    const FieldDef& field = fields_[index];
    const ValueKind kind = field.kind();
    // Numbers first would pack better, but field order keeps a record readable in a debugger.
    const std::size_t size = kind == ValueKind::kText
                                 ? static_cast<std::size_t>(std::max(field.spec.width, 0)) + 1
                                 : kNumberSize;
    places_.push_back({kind, record_size_, size});
    record_size_ += size;
    if (field.spec.key) keys_.push_back(index);
    if (changed_field_ == kNoField && field.spec.type == FieldType::kLogical &&
        EqualsIgnoringCase(field.name, "changed")) {
      changed_field_ = index;
    }
  }
}

// Whole names are tried before suffixes: with fields "product.code" and "code", "code" finds the
// second. Among equals the first field wins, and trailing blanks in the wanted name do not count.
int Schema::FieldIndex(std::string_view name) const {
  const std::string_view wanted = name.substr(0, name.find_last_not_of(' ') + 1);
  if (wanted.empty()) return kNoField;
  for (int index = 0; index < field_count(); ++index) {
    if (EqualsIgnoringCase(fields_[index].name, wanted)) return index;
  }
  for (int index = 0; index < field_count(); ++index) {
    if (NameMatches(fields_[index].name, wanted)) return index;
  }
  return kNoField;
}

bool Schema::HasLayoutOf(const Schema& other) const {
  // Also false when the numbers of fields differ.
  return std::ranges::equal(fields_, other.fields_,
                            [](const FieldDef& a, const FieldDef& b) { return a.spec == b.spec; });
}

SchemaPtr MakeSchema(std::vector<FieldDef> fields) {
  return std::make_shared<const Schema>(std::move(fields));
}
