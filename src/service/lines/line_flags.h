#pragma once

// The states of an order line, the switches of a line list and the merge rules that relax when
// two lines count as one.

#include <cstdint>

#include "core/flags.h"

enum class LineState : int {
  kNew = 0,  // Not yet registered on a table.
  kRegistered = 1,
  kServiceCharge = 2,       // Computed again by every total.
  kAutomaticElsewhere = 3,  // Registered on another table already, while PAUTOR is set.
};

enum class ListFlag : std::int32_t {
  kNoComputedLines = 0x1,  // No automatic discounts, consumption, charge or discount lines.
  kNoServiceCharge = 0x2,
};

// Each relaxes one condition of the strictest rule, which is none of them. A request merges the
// table's lines with the flags of the setting MERGE_TABLE.
enum class MergeFlag : std::int32_t {
  kAnyEmployee = 0x0001,
  kAnySource = 0x0002,
  kAnyRequest = 0x0004,
  kAnyTime = 0x0008,
  kWeighed = 0x0010,
  kChangeablePrice = 0x0020,
  kWithAddons = 0x0040,
  kAnyPrice = 0x0080,
  kWithDiscounts = 0x0100,
  kComposed = 0x0200,
  kAnyPromotion = 0x0400,
};
using MergeFlags = Flags<MergeFlag>;

// After regrouping: equal add-ons required, times ignored.
inline constexpr MergeFlags kRegroupMerge = {MergeFlag::kWithAddons, MergeFlag::kAnyTime};
