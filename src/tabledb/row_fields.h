#pragma once

// Declares a table's fields once, inside its row struct, giving both the members and the schema:
//
//   struct StorageRow {
//     TABLE_FIELDS(StorageRow,
//       (int,         code, N(3).Key()),
//       (std::string, name, C(30)))
//   };
//
// A member is a std::string, int, std::int64_t, double, bool, an enumeration or Flags of one. A
// field named like a C++ keyword gets a member with a trailing underscore (`class_`), which the
// field's name does not have.

#include <cstdint>
#include <string>

#include "core/dates.h"
#include "core/flags.h"
#include "tabledb/field_spec.h"

#define TABLE_FIELDS(Row, ...)                          \
  TABLE_EACH(TABLE_MEMBER, __VA_ARGS__)                 \
  bool operator==(const Row&) const = default;          \
  template <typename Self, typename Visitor>            \
  static void VisitFields(Self& row, Visitor&& visit) { \
    TABLE_EACH(TABLE_VISIT, __VA_ARGS__)                \
  }

#define TABLE_MEMBER(Type, name, spec) Type name{};
#define TABLE_VISIT(Type, name, spec) visit(#name, row.name, field::spec);

// Applies `macro` to each of up to 64 parenthesised argument lists.
#define TABLE_EACH(macro, ...) TABLE_SCAN64(TABLE_EACH_STEP(macro, __VA_ARGS__))
#define TABLE_EACH_STEP(macro, first, ...) \
  macro first __VA_OPT__(TABLE_EACH_AGAIN TABLE_PARENTHESES(macro, __VA_ARGS__))
#define TABLE_EACH_AGAIN() TABLE_EACH_STEP
#define TABLE_PARENTHESES ()
#define TABLE_SCAN64(...) TABLE_SCAN16(TABLE_SCAN16(TABLE_SCAN16(TABLE_SCAN16(__VA_ARGS__))))
#define TABLE_SCAN16(...) TABLE_SCAN4(TABLE_SCAN4(TABLE_SCAN4(TABLE_SCAN4(__VA_ARGS__))))
#define TABLE_SCAN4(...) TABLE_SCAN1(TABLE_SCAN1(TABLE_SCAN1(__VA_ARGS__)))
#define TABLE_SCAN1(...) __VA_ARGS__
