#pragma once

// How a field stands in a table file.
enum class FieldType : char {
  kText = 'C',
  kDate = 'D',
  kPacked = 'E',  // An integer whose first character can carry two digits.
  kLogical = 'L',
  kMoney = 'M',
  kNumber = 'N',
};

struct FieldSpec {
  FieldType type = FieldType::kText;
  int width = 0;  // Columns in the file, with the point and the decimals.
  int decimals = 0;
  bool key = false;

  constexpr FieldSpec Key() const { return {type, width, decimals, true}; }
  constexpr bool operator==(const FieldSpec&) const = default;
};

// The words of a table declaration. `digits` counts those before the point.
namespace field {

constexpr FieldSpec C(int width) { return {FieldType::kText, width}; }
constexpr FieldSpec D() { return {FieldType::kDate, 10}; }
constexpr FieldSpec E(int width) { return {FieldType::kPacked, width}; }
constexpr FieldSpec L() { return {FieldType::kLogical, 1}; }
constexpr FieldSpec N(int digits, int decimals = 0) {
  return {FieldType::kNumber, decimals > 0 ? digits + 1 + decimals : digits, decimals};
}
constexpr FieldSpec M(int digits, int decimals) {
  return {FieldType::kMoney, N(digits, decimals).width, decimals};
}

}  // namespace field
