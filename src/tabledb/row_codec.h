/*
 * Converts row structs to records and back by walking VisitFields, whose order is the field order
 * of the schema built here. Members and fields are therefore paired by position, not by name.
 */
#pragma once

// Between a row struct declared with TABLE_FIELDS and the engine's records.

#include <string_view>
#include <type_traits>

#include "core/flags.h"
#include "tabledb/record.h"

// Reduces a member to one of the three FieldValue types. Enumerations, booleans and the bits of
// flags become integers, and LoadMember undoes this by the same tests.
template <typename T>
FieldValue ToFieldValue(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(value);
  } else if constexpr (requires { value.bits(); }) {
    return static_cast<std::int64_t>(value.bits());
  } else {
    return static_cast<std::int64_t>(value);
  }
}

template <typename T>
void LoadMember(RowView row, int field, T& member) {
  if constexpr (std::is_same_v<T, std::string>) {
    member = row.Text(field);
  } else if constexpr (std::is_floating_point_v<T>) {
    member = row.Double(field);
  } else if constexpr (requires { member.bits(); }) {
    member = T::FromBits(static_cast<typename T::Bits>(row.Int(field)));
  } else {
    member = static_cast<T>(row.Int(field));
  }
}

// Built on the first call and shared from then on. The row inside is a default one, needed just to
// run VisitFields.
template <typename Row>
const SchemaPtr& SchemaOf() {
  static const SchemaPtr schema = [] {
    std::vector<FieldDef> fields;
    const Row row;
    Row::VisitFields(row, [&](std::string_view name, const auto&, FieldSpec spec) {
      // Turns the member name `class_` into the field name "class".
      if (name.ends_with('_')) name.remove_suffix(1);
      fields.push_back({std::string(name), spec});
    });
    return MakeSchema(std::move(fields));
  }();
  return schema;
}

template <typename Row>
Record ToRecord(const Row& row) {
  Record record(SchemaOf<Row>());
  int field = 0;
  Row::VisitFields(row, [&](const char*, const auto& member, FieldSpec) {
    record.SetValue(field++, ToFieldValue(member));
  });
  return record;
}

// Takes the fields by position, so it also reads a query result that has the struct's columns.
template <typename Row>
Row FromRecord(RowView record) {
  Row row;
  int field = 0;
  Row::VisitFields(row, [&](const char*, auto& member, FieldSpec) {
    // When the record has fewer fields than the struct, the remaining members keep their defaults.
    if (field < record.schema().field_count()) LoadMember(record, field++, member);
  });
  return row;
}

// Finds a member's position by comparing addresses within one static row; kNoField when the member
// is not among the visited fields.
template <typename Row, typename Member>
int FieldIndexOf(Member Row::*member) {
  static const Row row;
  int found = kNoField;
  int field = 0;
  Row::VisitFields(row, [&](const char*, const auto& candidate, FieldSpec) {
    // Pointers to unrelated types do not compare, so candidates of another type are skipped at
    // compile time but still counted.
    if constexpr (std::is_same_v<decltype(candidate), const Member&>) {
      if (&candidate == &(row.*member)) found = field;
    }
    ++field;
  });
  return found;
}
