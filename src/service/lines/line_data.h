#pragma once

// The plain part of an order line, which is also the whole record of each add-on: what was
// ordered, how much, at what price, by whom and when. It is the in-memory form of a document line
// and travels packed in table images, archives and device messages.

#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "service/lines/line_flags.h"

struct DetailRow;

// The kind of line, in the low four bits of `operation`; a production macro's number lies above.
enum class LineKind : int {
  kNone = 0,  // The cancelled line's copy in a table's cancellations.
  kSale = 1,
  kCancellation = 2,
  kCancellationWithWaste = 3,
  kSelfConsumption = 4,
};

inline constexpr int kOperationKindMask = 0x0f;
inline constexpr int kMacroShift = 4;

constexpr int MakeOperation(LineKind kind, int macro = 0) {
  return static_cast<int>(kind) | macro << kMacroShift;
}
constexpr LineKind KindOfOperation(int operation) {
  return static_cast<LineKind>(operation & kOperationKindMask);
}
constexpr int MacroOfOperation(int operation) { return operation >> kMacroShift; }
// A line sold, with or without the production macro that it carries above its kind.
constexpr bool IsSaleOperation(int operation) {
  return KindOfOperation(operation) == LineKind::kSale;
}
constexpr bool IsCancellationOperation(int operation) {
  return operation == static_cast<int>(LineKind::kCancellation) ||
         operation == static_cast<int>(LineKind::kCancellationWithWaste);
}

// `promotion` of a menu that regrouping found complete, while it works.
inline constexpr int kCompleteMenuMark = 255;
inline constexpr int kDefaultWarehouse = 1;
inline constexpr std::size_t kDescriptionSize = 14;  // 13 characters and the terminating 0.
inline constexpr std::size_t kTimeSize = 6;          // "HH:MM" and the terminating 0.
inline constexpr std::string_view kNoRelationTime = "00:00";

struct LineData {
  int process = 0;     // The process of the table's opening.
  int seq_number = 0;  // Within the process; on an add-on put at a chosen place, that place.
  int operation = 0;   // See MakeOperation.
  int abs_number = 0;  // The request number.
  int product_code = 0;
  int order_code = 0;
  std::string description;  // The product's short name, at most 13 characters.
  double qnt = 0;           // May be fractional, or negative.
  double base_price = 0;    // Per unit, as are the next two.
  double discount = 0;
  double offer = 0;
  double tax = 0;              // The rate in percent.
  std::string operation_time;  // "HH:MM" of the registration.
  int employee_code = 0;
  std::string relation_time;    // "00:00" unless set.
  int relation_seq_number = 0;  // The line a cancellation cancels, or a happy hour's code.
  int source = 0;               // Where the request came from.
  int promotion = 0;            // A menu's nesting level, 0 on a plain line.
  int warehouse_code = 0;
  int table = 0;

  bool operator==(const LineData&) const = default;

  // The packed form (PackedLineData): 38 to 95 bytes, with a field left out wherever its value is
  // the usual one.
  void Pack(ByteWriter& out) const;
  // False when the bytes end before the record does; the record is then not to be used. The
  // description and order code come from the product table where the record left them out.
  [[nodiscard]] bool Unpack(ByteReader& in);

  // Whether two records count as one order; `registered` when either line is no longer new.
  // Defined with the merging of lines.
  static bool SameData(const LineData& a, const LineData& b, MergeFlags flags, bool registered);
};

// The description that a line of the product shows: its short name, "Invalid" for an unknown
// product, nothing for product 0.
std::string ProductDescription(int product_code);
// The product's order code, 0 when it is unknown.
int ProductOrderCode(int product_code);

// The values of one line or add-on, rounded to money.
double DiscountTotalOf(const LineData& part);
double NetValueOf(const LineData& part);
// Divided by the part's own tax, not rounded.
double ValueWithoutTaxOf(const LineData& part);
// The tax that a value holds at the rate, to the cent: a document's tax table rounds it line by
// line, so that what is summed from the lines is what its documents print.
double IncludedTaxOf(double value, double rate);

// A document's stored line and the order line it was, field by field.
LineData ToLineData(const DetailRow& row);
DetailRow ToDetailRow(const LineData& line);
